#include "reader/outside.h"

#include <cstring>

#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "dos/console.h"
#include "dos/keyboard.h"
#include "streams/open_files.h"
#include "streams/stream_io.h"

// Interim bodies until the package and evaluator subsystems land: the
// package tables are read directly.
namespace korva::outside {

namespace {
constexpr int Buckets = 199;

int name_hash(std::string_view text) {
    uint16_t h = 0;
    for (char c : text) {
        if (c == '\0') break;
        h = static_cast<uint16_t>((h << 1) ^ static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(c))));
    }
    int r = static_cast<int16_t>(h) % Buckets;
    return r < 0 ? -r : r;
}

bool name_is(CellRef string, std::string_view name) {
    return static_cast<size_t>(string_length(string)) == name.size() &&
           std::memcmp(string_text(string), name.data(), name.size()) == 0;
}

bool find_in_bucket(std::string_view name, CellRef bucket, CellRef* symbol) {
    for (; consp(bucket); bucket = cdr(bucket))
        if (name_is(slot(car(bucket), 3), name)) {
            *symbol = car(bucket);
            return true;
        }
    return false;
}
}  // namespace

int get_char(CellRef stream) { return korva::get_char(stream); }
void unget_char(CellRef stream, int code) { korva::unget_char(stream, code); }
int peek_char(CellRef stream) { return korva::peek_char(stream); }
void put_char(CellRef stream, int code) { korva::put_char(stream, code); }
int output_count() { return output_counter; }
void reset_output_count() { output_counter = 0; }
int console_column() { return console.column; }
std::string file_slot_name(int slot) { return slot_name(slot); }
void break_check() { check_break(); }

int find_symbol(std::string_view name, CellRef package, CellRef* symbol) {
    int index = name_hash(name);
    *symbol = NIL;
    if (find_in_bucket(name, slot(slot(package, 0), index), symbol)) return 1;
    if (find_in_bucket(name, slot(slot(package, 1), index), symbol)) return 2;
    for (CellRef used = slot(package, 3); consp(used); used = cdr(used))
        if (find_in_bucket(name, slot(slot(car(used), 1), index), symbol)) return 3;
    return 0;
}

CellRef intern_symbol(std::string_view name, CellRef package) {
    if (type_byte(package) != Package || slot(package, 5) == NIL) return NIL;
    CellRef found;
    if (find_symbol(name, package, &found) != 0) return found;
    ProtectGuard g(package);
    bool keyword = package == keyword_package();
    Protected symbol(new_symbol(name));
    CellRef table = slot(package, keyword || package == korva_package() ? 1 : 0);
    int index = name_hash(name);
    set_slot(table, index, make_cons(symbol, slot(table, index)));
    set_slot(symbol, 4, package);
    if (keyword) {
        set_slot(symbol, 0, symbol);
        set_symbol_flags(symbol, SpecialFlag | ConstantFlag);
    }
    return symbol;
}

CellRef find_package_by_name(std::string_view name) {
    for (CellRef p = PackageList; consp(p); p = cdr(p))
        for (CellRef n = slot(car(p), 5); consp(n); n = cdr(n))
            if (name_is(car(n), name)) return car(p);
    return NIL;
}

CellRef keyword_package() { return find_package_by_name("KEYWORD"); }
CellRef korva_package() { return find_package_by_name("KORVA"); }

CellRef eval_form(CellRef form) { return form; }
CellRef call_function(CellRef, CellRef, CellRef) { error_no_arg("unbound function"); }
CellRef read_structure_syntax(CellRef list) { error_with_arg("bad argument type", list); }
void print_structure(CellRef stream, CellRef, int, bool) {
    for (char c : std::string("#<Struct>")) put_char(stream, c);
}
void print_object_via_message(CellRef stream, CellRef) {
    for (char c : std::string("#<Object>")) put_char(stream, c);
}
const char* primitive_name(int) { return nullptr; }

}  // namespace korva::outside
