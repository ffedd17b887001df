// libFuzzer target: the reader must never crash or hang on any bytes. Every
// object read is printed with escapes and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/context.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "reader/outside.h"
#include "reader/printer.h"
#include "reader/reader.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"
#include "support/reader_world_setup.h"
#include "symbols/package.h"

using namespace korva;

namespace {

// Read-time evaluation may call only QUOTE and VALUES: random input must not
// open, load or write files.
void keep_only_harmless_functions() {
    CellRef table = slot(KorvaPackage, 1);
    for (int i = 0; i < slot_count(table); ++i)
        for (CellRef b = slot(table, i); consp(b); b = cdr(b)) {
            CellRef s = car(b);
            std::string name(string_text(slot(s, 3)), string_length(slot(s, 3)));
            if (name != "QUOTE" && name != "VALUES") set_slot(s, 1, UnboundMarker);
        }
}

CellRef stream_of(const std::string& text) {
    Protected s(new_unnamed_stream());
    for (unsigned char c : text) outside::put_char(s, c);
    return s;
}

// Reads every object of the text; false when an error ended the reading.
bool read_all(const std::string& text, std::string* printed) {
    ContextFrame trap(ErrorTrap, NIL);
    try {
        Protected stream(stream_of(text));
        Protected object;
        int count = 0;
        while (count++ < 64 && read_expression(stream, &object.value)) {
            if (printed) *printed += print_to_string(object, true) + " ";
        }
        return true;
    } catch (const Unwind& u) {
        if (!trap.resumes(u)) throw;
        return false;
    }
}

long inputs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (inputs == 0) record_stack_reference(size_t{8} << 20);
    if (inputs++ % 5000 == 0) {
        support::forget_reader_world();
        initialise_memory();
        support::build_reader_world();
        keep_only_harmless_functions();
    }
    // The first byte picks the case modes of reading and printing.
    if (size > 0) {
        const CellRef read_modes[] = {rsym::upcase, rsym::downcase, rsym::preserve, rsym::invert};
        const CellRef print_modes[] = {rsym::upcase, rsym::downcase, rsym::capitalize, rsym::upcase};
        set_slot(rsym::readtable_case, 0, read_modes[data[0] & 3]);
        set_slot(rsym::print_case, 0, print_modes[(data[0] >> 2) & 3]);
        ++data;
        --size;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string printed;
    if (read_all(text, &printed)) read_all(printed, nullptr);
    return 0;
}
