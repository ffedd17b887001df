// libFuzzer target: the reader must never crash or hang on any bytes. Every
// object read is printed with escapes, read back and printed again: the two
// texts must be the same, except where the printed form loses information by
// design (floats print six digits, -0.0 as -0, #C(1.0 0.0) as #C(1 0), an
// infinity as inf; a symbol named "." reads back as the list reader's dot;
// "#<...>" objects cannot be read).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
#include "symbols/symbol.h"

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

// The reader keeps the first 100 characters of a token, so a symbol printed
// with its package prefix may be cut on the way back although its name fit.
bool prefixed_token_too_long(CellRef symbol) {
    size_t length = string_length(symbol_name(symbol)) + 2;
    CellRef home = symbol_home(symbol);
    if (is_live_package(home) && stringp(car(package_names(home)))) length += string_length(car(package_names(home)));
    return length > 100;
}

// Whether the printed form of the object may read back as something else.
bool lossy(CellRef x) {
    switch (type_byte(x)) {
        case Flonum: return true;
        case Complex: return type_byte(slot(x, 0)) != Fixnum;
        case Symbol:
            return x != NIL && ((string_length(slot(x, 3)) == 1 && string_text(slot(x, 3))[0] == '.') ||
                                prefixed_token_too_long(x));
        case Cons:
            for (; consp(x); x = cdr(x))
                if (lossy(car(x))) return true;
            return x != NIL && lossy(x);
        case Array:
            for (int i = 0; i < slot_count(x); ++i)
                if (lossy(slot(x, i))) return true;
            return false;
        default: return false;
    }
}

struct Printed {
    std::string text;
    bool comparable;  // printed without loss, so reading it back must give the same text
};

// Reads every object of the text and prints each; false when an error ended
// the reading.
bool read_all(const std::string& text, std::vector<Printed>* printed) {
    ContextFrame trap(ErrorTrap, NIL);
    try {
        Protected stream(stream_of(text));
        Protected object;
        int count = 0;
        while (count++ < 64 && read_expression(stream, &object.value)) {
            std::string out = print_to_string(object, true);
            printed->push_back({out, !lossy(object) && out.find("#<") == std::string::npos});
        }
        return true;
    } catch (const Unwind& u) {
        if (!trap.resumes(u)) throw;
        return false;
    }
}

[[noreturn]] void round_trip_failed(const std::string& first, const std::string& again) {
    std::fprintf(stderr, "printed: [%s]\nread back and printed: [%s]\n", first.c_str(), again.c_str());
    std::abort();
}

void check_round_trip(const Printed& p) {
    std::vector<Printed> again;
    if (!read_all(p.text, &again)) round_trip_failed(p.text, "(a reader error)");
    if (again.size() != 1) round_trip_failed(p.text, "(" + std::to_string(again.size()) + " objects)");
    if (again[0].text != p.text) round_trip_failed(p.text, again[0].text);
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
    std::vector<Printed> printed;
    read_all(text, &printed);
    for (const Printed& p : printed)
        if (p.comparable) check_round_trip(p);
    return 0;
}
