/*
 * Defines a handle for each symbol the system refers to by name, all starting as NIL, and eight
 * tables that pair a print name with the address of its handle. A handle stays NIL until start-up
 * or a restored image fills it, so code that reads one, such as INTERN's default package or the
 * predicates' T result, sees NIL before then. Each table is wrapped in a SystemSymbolList whose
 * count comes from the array's size, so adding or removing an entry needs no other change in this
 * file.
 */
#include "core/system_symbols.h"

namespace korva {

namespace sym {
// Handles for the ConstantSymbols table: T, INTERNAL-TIME-UNITS-PER-SECOND and PI.
CellRef t = NIL;
CellRef internal_time_units_per_second = NIL;
CellRef pi = NIL;
// From here through amp_allow_other_keys are the handles named in HandleSymbolsNames, in the same
// order.
CellRef dot = NIL;
CellRef quote = NIL;
CellRef identity = NIL;
CellRef function = NIL;
CellRef backquote = NIL;
CellRef comma = NIL;
CellRef comma_at = NIL;
CellRef lambda = NIL;
CellRef macro = NIL;
CellRef eql = NIL;
// Identifiers do not always spell the Lisp name: some carry a _var suffix, and setf holds *SETF*
// with asterisks the identifier lacks, so the table entry and not the identifier gives the name.
CellRef features_var = NIL;
CellRef integer_format = NIL;
CellRef float_format = NIL;
CellRef ratio_format = NIL;
// The digit counts the repeated character, so plus2 is ++ and star3 is ***.
CellRef plus = NIL;
CellRef plus2 = NIL;
CellRef plus3 = NIL;
CellRef star = NIL;
CellRef star2 = NIL;
CellRef star3 = NIL;
CellRef minus = NIL;
CellRef setf = NIL;
CellRef setf_lambda = NIL;
CellRef getf = NIL;
CellRef car = NIL;
CellRef cdr = NIL;
CellRef nth = NIL;
CellRef aref = NIL;
CellRef get = NIL;
CellRef symbol_value = NIL;
CellRef symbol_function = NIL;
CellRef symbol_plist = NIL;
CellRef elt = NIL;
CellRef apply = NIL;
CellRef gethash = NIL;
CellRef read_suppress = NIL;
CellRef readtable_var = NIL;
// Names that begin with a colon, such as :TEST, have key_ handles, and the colon is part of the
// name string in the table.
CellRef key_white_space = NIL;
CellRef key_constituent = NIL;
CellRef key_nmacro = NIL;
CellRef key_tmacro = NIL;
CellRef key_sescape = NIL;
CellRef key_mescape = NIL;
CellRef key_test = NIL;
CellRef key_test_not = NIL;
CellRef key_direction = NIL;
CellRef key_input = NIL;
CellRef key_output = NIL;
CellRef key_io = NIL;
CellRef key_probe = NIL;
CellRef key_element_type = NIL;
CellRef key_if_exists = NIL;
CellRef key_if_does_not_exist = NIL;
CellRef key_error = NIL;
CellRef key_rename = NIL;
CellRef key_new_version = NIL;
CellRef key_overwrite = NIL;
CellRef key_append = NIL;
CellRef key_supersede = NIL;
CellRef key_rename_and_delete = NIL;
CellRef key_create = NIL;
CellRef print_case = NIL;
CellRef key_upcase = NIL;
CellRef key_downcase = NIL;
CellRef key_capitalize = NIL;
CellRef readtable_case = NIL;
CellRef key_preserve = NIL;
CellRef key_invert = NIL;
CellRef print_level_var = NIL;
CellRef print_length = NIL;
CellRef dos_input = NIL;
CellRef key_start = NIL;
CellRef key_end = NIL;
CellRef key_start1 = NIL;
CellRef key_end1 = NIL;
CellRef key_start2 = NIL;
CellRef key_end2 = NIL;
CellRef key_verbose = NIL;
CellRef key_print = NIL;
CellRef key_count = NIL;
CellRef key_conc_name = NIL;
CellRef key_include = NIL;
CellRef key_print_function = NIL;
CellRef key_initial_element = NIL;
CellRef key_initial_contents = NIL;
CellRef key_allow_other_keys = NIL;
CellRef key_key = NIL;
CellRef key_initial_value = NIL;
CellRef key_size = NIL;
CellRef key_data = NIL;
CellRef key_nicknames = NIL;
CellRef key_use = NIL;
CellRef key_internal = NIL;
CellRef key_external = NIL;
CellRef key_inherited = NIL;
CellRef startup_functions = NIL;
CellRef command_line = NIL;
CellRef load_file_arguments = NIL;
CellRef top_level_loop = NIL;
// The & names used in lambda lists.
CellRef amp_optional = NIL;
CellRef amp_rest = NIL;
CellRef amp_key = NIL;
CellRef amp_aux = NIL;
CellRef amp_allow_other_keys = NIL;
// Handles for StreamSymbols; trace.cpp reads trace_output to find where trace lines go.
CellRef error_output = NIL;
CellRef terminal_io = NIL;
CellRef debug_io = NIL;
CellRef trace_output = NIL;
CellRef standard_input = NIL;
CellRef standard_output = NIL;
// Handles for ControlSymbols; trace_exit binds tracelist to NIL while it prints.
CellRef evalhook = NIL;
CellRef applyhook = NIL;
CellRef tracelist = NIL;
CellRef tracenable = NIL;
CellRef tracelimit = NIL;
CellRef breakenable = NIL;
CellRef gc_flag = NIL;
CellRef gc_hook = NIL;
CellRef displace_macros = NIL;
// Handles for TypeNameSymbols, the names of cell kinds and type specifiers.
CellRef subr = NIL;
CellRef fsubr = NIL;
CellRef cons = NIL;
CellRef symbol = NIL;
CellRef fixnum = NIL;
CellRef flonum = NIL;
CellRef string_symbol = NIL;
CellRef object = NIL;
CellRef file_stream = NIL;
CellRef array = NIL;
CellRef closure = NIL;
CellRef character = NIL;
CellRef unnamed_stream = NIL;
CellRef list_symbol = NIL;
CellRef number = NIL;
CellRef null = NIL;
CellRef atom = NIL;
CellRef stream = NIL;
// These identifiers keep the _symbol suffix because and, or and not are reserved alternative
// operator tokens in C++ and cannot name a variable.
CellRef and_symbol = NIL;
CellRef or_symbol = NIL;
CellRef not_symbol = NIL;
CellRef satisfies = NIL;
CellRef member = NIL;
CellRef struct_symbol = NIL;
CellRef complex = NIL;
CellRef hash_table = NIL;
CellRef ratio = NIL;
CellRef rational = NIL;
CellRef package_symbol = NIL;
// Handles for StructureInternalSymbols; the % prefix is part of each name, as in %MAKE-STRUCT.
CellRef pct_struct_type_p = NIL;
CellRef pct_make_struct = NIL;
CellRef pct_copy_struct = NIL;
CellRef pct_struct_ref = NIL;
CellRef pct_struct_set = NIL;
CellRef x = NIL;
CellRef s = NIL;
// Handles for StructureExternalSymbols, which hold *RANDOM-STATE* and RANDOM-STATE as two separate
// symbols.
CellRef struct_print_function = NIL;
CellRef struct_slots = NIL;
CellRef random_state_var = NIL;
CellRef random_state = NIL;
// Handles for ObjectSymbols: SELF and three colon-prefixed names.
CellRef self = NIL;
CellRef key_new = NIL;
CellRef key_isnew = NIL;
CellRef key_prin1 = NIL;
// INTERN uses this handle's global value as its package when it is given none.
CellRef package = NIL;
}  // namespace sym

namespace {

// Each entry pairs a name with the address of its handle, so walking a table is enough both to
// intern the names and to write each symbol back into sym::.
const SystemSymbolName ConstantSymbolsNames[] = {
    {"T", &sym::t},
    {"INTERNAL-TIME-UNITS-PER-SECOND", &sym::internal_time_units_per_second},
    {"PI", &sym::pi},
};
// The largest table, mixing function names, variables such as *READTABLE*, colon-prefixed keywords
// and lambda-list markers; its entries follow the handle definitions above one for one.
const SystemSymbolName HandleSymbolsNames[] = {
    {".", &sym::dot},
    {"QUOTE", &sym::quote},
    {"IDENTITY", &sym::identity},
    {"FUNCTION", &sym::function},
    {"BACKQUOTE", &sym::backquote},
    {"COMMA", &sym::comma},
    {"COMMA-AT", &sym::comma_at},
    {"LAMBDA", &sym::lambda},
    {"MACRO", &sym::macro},
    {"EQL", &sym::eql},
    {"*FEATURES*", &sym::features_var},
    {"*INTEGER-FORMAT*", &sym::integer_format},
    {"*FLOAT-FORMAT*", &sym::float_format},
    {"*RATIO-FORMAT*", &sym::ratio_format},
    {"+", &sym::plus},
    {"++", &sym::plus2},
    {"+++", &sym::plus3},
    {"*", &sym::star},
    {"**", &sym::star2},
    {"***", &sym::star3},
    {"-", &sym::minus},
    {"*SETF*", &sym::setf},
    {"*SETF-LAMBDA*", &sym::setf_lambda},
    {"GETF", &sym::getf},
    {"CAR", &sym::car},
    {"CDR", &sym::cdr},
    {"NTH", &sym::nth},
    {"AREF", &sym::aref},
    {"GET", &sym::get},
    {"SYMBOL-VALUE", &sym::symbol_value},
    {"SYMBOL-FUNCTION", &sym::symbol_function},
    {"SYMBOL-PLIST", &sym::symbol_plist},
    {"ELT", &sym::elt},
    {"APPLY", &sym::apply},
    {"GETHASH", &sym::gethash},
    {"*READ-SUPPRESS*", &sym::read_suppress},
    {"*READTABLE*", &sym::readtable_var},
    {":WHITE-SPACE", &sym::key_white_space},
    {":CONSTITUENT", &sym::key_constituent},
    {":NMACRO", &sym::key_nmacro},
    {":TMACRO", &sym::key_tmacro},
    {":SESCAPE", &sym::key_sescape},
    {":MESCAPE", &sym::key_mescape},
    {":TEST", &sym::key_test},
    {":TEST-NOT", &sym::key_test_not},
    {":DIRECTION", &sym::key_direction},
    {":INPUT", &sym::key_input},
    {":OUTPUT", &sym::key_output},
    {":IO", &sym::key_io},
    {":PROBE", &sym::key_probe},
    {":ELEMENT-TYPE", &sym::key_element_type},
    {":IF-EXISTS", &sym::key_if_exists},
    {":IF-DOES-NOT-EXIST", &sym::key_if_does_not_exist},
    {":ERROR", &sym::key_error},
    {":RENAME", &sym::key_rename},
    {":NEW-VERSION", &sym::key_new_version},
    {":OVERWRITE", &sym::key_overwrite},
    {":APPEND", &sym::key_append},
    {":SUPERSEDE", &sym::key_supersede},
    {":RENAME-AND-DELETE", &sym::key_rename_and_delete},
    {":CREATE", &sym::key_create},
    {"*PRINT-CASE*", &sym::print_case},
    {":UPCASE", &sym::key_upcase},
    {":DOWNCASE", &sym::key_downcase},
    {":CAPITALIZE", &sym::key_capitalize},
    {"*READTABLE-CASE*", &sym::readtable_case},
    {":PRESERVE", &sym::key_preserve},
    {":INVERT", &sym::key_invert},
    {"*PRINT-LEVEL*", &sym::print_level_var},
    {"*PRINT-LENGTH*", &sym::print_length},
    {"*DOS-INPUT*", &sym::dos_input},
    {":START", &sym::key_start},
    {":END", &sym::key_end},
    {":START1", &sym::key_start1},
    {":END1", &sym::key_end1},
    {":START2", &sym::key_start2},
    {":END2", &sym::key_end2},
    {":VERBOSE", &sym::key_verbose},
    {":PRINT", &sym::key_print},
    {":COUNT", &sym::key_count},
    {":CONC-NAME", &sym::key_conc_name},
    {":INCLUDE", &sym::key_include},
    {":PRINT-FUNCTION", &sym::key_print_function},
    {":INITIAL-ELEMENT", &sym::key_initial_element},
    {":INITIAL-CONTENTS", &sym::key_initial_contents},
    {":ALLOW-OTHER-KEYS", &sym::key_allow_other_keys},
    {":KEY", &sym::key_key},
    {":INITIAL-VALUE", &sym::key_initial_value},
    {":SIZE", &sym::key_size},
    {":DATA", &sym::key_data},
    {":NICKNAMES", &sym::key_nicknames},
    {":USE", &sym::key_use},
    {":INTERNAL", &sym::key_internal},
    {":EXTERNAL", &sym::key_external},
    {":INHERITED", &sym::key_inherited},
    {"*STARTUP-FUNCTIONS*", &sym::startup_functions},
    {"*COMMAND-LINE*", &sym::command_line},
    {"*LOAD-FILE-ARGUMENTS*", &sym::load_file_arguments},
    {"*TOP-LEVEL-LOOP*", &sym::top_level_loop},
    {"&OPTIONAL", &sym::amp_optional},
    {"&REST", &sym::amp_rest},
    {"&KEY", &sym::amp_key},
    {"&AUX", &sym::amp_aux},
    {"&ALLOW-OTHER-KEYS", &sym::amp_allow_other_keys},
};
// The six stream variables; their handles are defined in the same order.
const SystemSymbolName StreamSymbolsNames[] = {
    {"*ERROR-OUTPUT*", &sym::error_output},
    {"*TERMINAL-IO*", &sym::terminal_io},
    {"*DEBUG-IO*", &sym::debug_io},
    {"*TRACE-OUTPUT*", &sym::trace_output},
    {"*STANDARD-INPUT*", &sym::standard_input},
    {"*STANDARD-OUTPUT*", &sym::standard_output},
};
// Nine control variables, each named with the surrounding asterisks.
const SystemSymbolName ControlSymbolsNames[] = {
    {"*EVALHOOK*", &sym::evalhook},
    {"*APPLYHOOK*", &sym::applyhook},
    {"*TRACELIST*", &sym::tracelist},
    {"*TRACENABLE*", &sym::tracenable},
    {"*TRACELIMIT*", &sym::tracelimit},
    {"*BREAKENABLE*", &sym::breakenable},
    {"*GC-FLAG*", &sym::gc_flag},
    {"*GC-HOOK*", &sym::gc_hook},
    {"*DISPLACE-MACROS*", &sym::displace_macros},
};
// Symbols used as type names; STRING, LIST, AND, OR and NOT map to handles with a _symbol suffix.
const SystemSymbolName TypeNameSymbolsNames[] = {
    {"SUBR", &sym::subr},
    {"FSUBR", &sym::fsubr},
    {"CONS", &sym::cons},
    {"SYMBOL", &sym::symbol},
    {"FIXNUM", &sym::fixnum},
    {"FLONUM", &sym::flonum},
    {"STRING", &sym::string_symbol},
    {"OBJECT", &sym::object},
    {"FILE-STREAM", &sym::file_stream},
    {"ARRAY", &sym::array},
    {"CLOSURE", &sym::closure},
    {"CHARACTER", &sym::character},
    {"UNNAMED-STREAM", &sym::unnamed_stream},
    {"LIST", &sym::list_symbol},
    {"NUMBER", &sym::number},
    {"NULL", &sym::null},
    {"ATOM", &sym::atom},
    {"STREAM", &sym::stream},
    {"AND", &sym::and_symbol},
    {"OR", &sym::or_symbol},
    {"NOT", &sym::not_symbol},
    {"SATISFIES", &sym::satisfies},
    {"MEMBER", &sym::member},
    {"STRUCT", &sym::struct_symbol},
    {"COMPLEX", &sym::complex},
    {"HASH-TABLE", &sym::hash_table},
    {"RATIO", &sym::ratio},
    {"RATIONAL", &sym::rational},
    {"PACKAGE", &sym::package_symbol},
};
// Five %-prefixed structure names plus two one-letter names.
const SystemSymbolName StructureInternalSymbolsNames[] = {
    {"%STRUCT-TYPE-P", &sym::pct_struct_type_p},
    {"%MAKE-STRUCT", &sym::pct_make_struct},
    {"%COPY-STRUCT", &sym::pct_copy_struct},
    {"%STRUCT-REF", &sym::pct_struct_ref},
    {"%STRUCT-SET", &sym::pct_struct_set},
    {"X", &sym::x},
    {"S", &sym::s},
};
// Four entries; RANDOM-STATE sits here beside the structure variables.
const SystemSymbolName StructureExternalSymbolsNames[] = {
    {"*STRUCT-PRINT-FUNCTION*", &sym::struct_print_function},
    {"*STRUCT-SLOTS*", &sym::struct_slots},
    {"*RANDOM-STATE*", &sym::random_state_var},
    {"RANDOM-STATE", &sym::random_state},
};
const SystemSymbolName ObjectSymbolsNames[] = {
    {"SELF", &sym::self},
    {":NEW", &sym::key_new},
    {":ISNEW", &sym::key_isnew},
    {":PRIN1", &sym::key_prin1},
};

}  // namespace

// count is an element count, not a byte size: ConstantSymbolsNames has three entries, so
// ConstantSymbols.count is 3. The division works only because each array's complete type is
// visible in this file.
const SystemSymbolList ConstantSymbols = {ConstantSymbolsNames, sizeof ConstantSymbolsNames / sizeof ConstantSymbolsNames[0]};
// Every list is built from address and size constants, so it is constant-initialized and ready
// before any dynamic initialization in another file reads it.
const SystemSymbolList HandleSymbols = {HandleSymbolsNames, sizeof HandleSymbolsNames / sizeof HandleSymbolsNames[0]};
const SystemSymbolList StreamSymbols = {StreamSymbolsNames, sizeof StreamSymbolsNames / sizeof StreamSymbolsNames[0]};
const SystemSymbolList ControlSymbols = {ControlSymbolsNames, sizeof ControlSymbolsNames / sizeof ControlSymbolsNames[0]};
const SystemSymbolList TypeNameSymbols = {TypeNameSymbolsNames, sizeof TypeNameSymbolsNames / sizeof TypeNameSymbolsNames[0]};
const SystemSymbolList StructureInternalSymbols = {StructureInternalSymbolsNames, sizeof StructureInternalSymbolsNames / sizeof StructureInternalSymbolsNames[0]};
const SystemSymbolList StructureExternalSymbols = {StructureExternalSymbolsNames, sizeof StructureExternalSymbolsNames / sizeof StructureExternalSymbolsNames[0]};
const SystemSymbolList ObjectSymbols = {ObjectSymbolsNames, sizeof ObjectSymbolsNames / sizeof ObjectSymbolsNames[0]};

}  // namespace korva
