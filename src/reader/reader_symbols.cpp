#include "reader/reader_symbols.h"

#include "core/registers.h"
#include "reader/outside.h"

namespace korva {

namespace rsym {
CellRef readtable, readtable_case, read_suppress, package, features;
CellRef print_case, print_level, print_length;
CellRef integer_format, float_format, ratio_format;
CellRef white_space, constituent, sescape, mescape, tmacro, nmacro;
CellRef upcase, downcase, preserve, invert, capitalize;
CellRef quote, function, backquote, comma, comma_at, dot;
CellRef feature_and, feature_or, feature_not, hash_table;
}  // namespace rsym

namespace {

struct Named {
    CellRef* handle;
    const char* name;
};

CellRef special(const char* name, CellRef initial) {
    CellRef s = outside::intern_external(name, outside::korva_package());
    set_symbol_flags(s, symbol_flags(s) | SpecialFlag);
    if (slot(s, 0) == UnboundMarker) set_slot(s, 0, initial);
    return s;
}

}  // namespace

void forget_reader_symbols() {
    using namespace rsym;
    for (CellRef* h : {&readtable, &readtable_case, &read_suppress, &package, &features, &print_case, &print_level,
                       &print_length, &integer_format, &float_format, &ratio_format, &white_space, &constituent,
                       &sescape, &mescape, &tmacro, &nmacro, &upcase, &downcase, &preserve, &invert, &capitalize,
                       &quote, &function, &backquote, &comma, &comma_at, &dot, &feature_and, &feature_or,
                       &feature_not, &hash_table})
        *h = NIL;
}

void intern_reader_symbols() {
    using namespace rsym;
    const Named keywords[] = {
        {&white_space, "WHITE-SPACE"}, {&constituent, "CONSTITUENT"}, {&sescape, "SESCAPE"},
        {&mescape, "MESCAPE"},         {&tmacro, "TMACRO"},           {&nmacro, "NMACRO"},
        {&upcase, "UPCASE"},           {&downcase, "DOWNCASE"},       {&preserve, "PRESERVE"},
        {&invert, "INVERT"},           {&capitalize, "CAPITALIZE"},
    };
    for (const auto& k : keywords) *k.handle = outside::intern_symbol(k.name, outside::keyword_package());
    const Named plain[] = {
        {&quote, "QUOTE"},   {&function, "FUNCTION"}, {&backquote, "BACKQUOTE"}, {&comma, "COMMA"},
        {&comma_at, "COMMA-AT"}, {&dot, "."},         {&feature_and, "AND"},     {&feature_or, "OR"},
        {&feature_not, "NOT"},   {&hash_table, "HASH-TABLE"},
    };
    for (const auto& p : plain) *p.handle = outside::intern_external(p.name, outside::korva_package());
    readtable = special("*READTABLE*", NIL);
    readtable_case = special("*READTABLE-CASE*", upcase);
    read_suppress = special("*READ-SUPPRESS*", NIL);
    package = special("*PACKAGE*", NIL);
    features = outside::intern_external("*FEATURES*", outside::korva_package());
    set_symbol_flags(features, symbol_flags(features) | SpecialFlag);
    print_case = special("*PRINT-CASE*", upcase);
    print_level = special("*PRINT-LEVEL*", NIL);
    print_length = special("*PRINT-LENGTH*", NIL);
    integer_format = special("*INTEGER-FORMAT*", NIL);
    float_format = special("*FLOAT-FORMAT*", NIL);
    ratio_format = special("*RATIO-FORMAT*", NIL);
}

}  // namespace korva
