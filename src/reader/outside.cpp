#include "reader/outside.h"

#include <unistd.h>

#include <cstring>

#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"

// Interim bodies until the stream, package and evaluator subsystems land:
// string streams and NIL, the package tables read directly.
namespace korva::outside {

namespace {
int counter = 0;
int column = 0;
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

int get_char(CellRef stream) {
    if (stream == NIL) return -1;
    if (type_byte(stream) == UnnamedStream) {
        CellRef head = car(stream);
        if (head == NIL) return -1;
        if (!consp(head) || type_byte(car(head)) != Character) error_with_arg("bad stream", stream);
        int code = character_code(car(head));
        set_car(stream, cdr(head));
        if (cdr(head) == NIL) set_cdr(stream, NIL);
        return code;
    }
    error_no_arg("can't read closed stream");
}

void unget_char(CellRef stream, int code) {
    if (stream == NIL || code == -1) return;
    if (type_byte(stream) == UnnamedStream) {
        ProtectGuard g(stream);
        CellRef cell = make_cons(make_character(code & 255), car(stream));
        if (car(stream) == NIL) set_cdr(stream, cell);
        set_car(stream, cell);
    }
}

int peek_char(CellRef stream) {
    int c = get_char(stream);
    unget_char(stream, c);
    return c;
}

void put_char(CellRef stream, int code) {
    ++counter;
    if (stream == NIL) return;
    if (type_byte(stream) == UnnamedStream) {
        ProtectGuard g(stream);
        CellRef cell = make_cons(make_character(code & 255), NIL);
        if (car(stream) == NIL)
            set_car(stream, cell);
        else
            set_cdr(cdr(stream), cell);
        set_cdr(stream, cell);
        return;
    }
    char c = static_cast<char>(code);
    if (write(STDERR_FILENO, &c, 1) < 0) error_with_arg("write failed", stream);
    column = code == '\n' ? 0 : column + 1;
}

int output_count() { return counter; }
void reset_output_count() { counter = 0; }
int console_column() { return column; }
std::string file_slot_name(int slot) {
    static const char* const names[] = {"(stdin)", "(stdout)", "(console)"};
    return slot >= 0 && slot < 3 ? names[slot] : "";
}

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
void break_check() {}

}  // namespace korva::outside
