// Handles to the symbols the system refers to by name, and the lists in which
// the initial system interns them, in its order. Each handle is NIL until the
// initial system (or a restored image) provides it.
#pragma once

#include "heap/cell.h"

namespace korva {

namespace sym {
extern CellRef t;  // T
extern CellRef internal_time_units_per_second;  // INTERNAL-TIME-UNITS-PER-SECOND
extern CellRef pi;  // PI
extern CellRef dot;  // .
extern CellRef quote;  // QUOTE
extern CellRef identity;  // IDENTITY
extern CellRef function;  // FUNCTION
extern CellRef backquote;  // BACKQUOTE
extern CellRef comma;  // COMMA
extern CellRef comma_at;  // COMMA-AT
extern CellRef lambda;  // LAMBDA
extern CellRef macro;  // MACRO
extern CellRef eql;  // EQL
extern CellRef features_var;  // *FEATURES*
extern CellRef integer_format;  // *INTEGER-FORMAT*
extern CellRef float_format;  // *FLOAT-FORMAT*
extern CellRef ratio_format;  // *RATIO-FORMAT*
extern CellRef plus;  // +
extern CellRef plus2;  // ++
extern CellRef plus3;  // +++
extern CellRef star;  // *
extern CellRef star2;  // **
extern CellRef star3;  // ***
extern CellRef minus;  // -
extern CellRef setf;  // *SETF*
extern CellRef setf_lambda;  // *SETF-LAMBDA*
extern CellRef getf;  // GETF
extern CellRef car;  // CAR
extern CellRef cdr;  // CDR
extern CellRef nth;  // NTH
extern CellRef aref;  // AREF
extern CellRef get;  // GET
extern CellRef symbol_value;  // SYMBOL-VALUE
extern CellRef symbol_function;  // SYMBOL-FUNCTION
extern CellRef symbol_plist;  // SYMBOL-PLIST
extern CellRef elt;  // ELT
extern CellRef apply;  // APPLY
extern CellRef gethash;  // GETHASH
extern CellRef read_suppress;  // *READ-SUPPRESS*
extern CellRef readtable_var;  // *READTABLE*
extern CellRef key_white_space;  // :WHITE-SPACE
extern CellRef key_constituent;  // :CONSTITUENT
extern CellRef key_nmacro;  // :NMACRO
extern CellRef key_tmacro;  // :TMACRO
extern CellRef key_sescape;  // :SESCAPE
extern CellRef key_mescape;  // :MESCAPE
extern CellRef key_test;  // :TEST
extern CellRef key_test_not;  // :TEST-NOT
extern CellRef key_direction;  // :DIRECTION
extern CellRef key_input;  // :INPUT
extern CellRef key_output;  // :OUTPUT
extern CellRef key_io;  // :IO
extern CellRef key_probe;  // :PROBE
extern CellRef key_element_type;  // :ELEMENT-TYPE
extern CellRef key_if_exists;  // :IF-EXISTS
extern CellRef key_if_does_not_exist;  // :IF-DOES-NOT-EXIST
extern CellRef key_error;  // :ERROR
extern CellRef key_rename;  // :RENAME
extern CellRef key_new_version;  // :NEW-VERSION
extern CellRef key_overwrite;  // :OVERWRITE
extern CellRef key_append;  // :APPEND
extern CellRef key_supersede;  // :SUPERSEDE
extern CellRef key_rename_and_delete;  // :RENAME-AND-DELETE
extern CellRef key_create;  // :CREATE
extern CellRef print_case;  // *PRINT-CASE*
extern CellRef key_upcase;  // :UPCASE
extern CellRef key_downcase;  // :DOWNCASE
extern CellRef key_capitalize;  // :CAPITALIZE
extern CellRef readtable_case;  // *READTABLE-CASE*
extern CellRef key_preserve;  // :PRESERVE
extern CellRef key_invert;  // :INVERT
extern CellRef print_level_var;  // *PRINT-LEVEL*
extern CellRef print_length;  // *PRINT-LENGTH*
extern CellRef dos_input;  // *DOS-INPUT*
extern CellRef key_start;  // :START
extern CellRef key_end;  // :END
extern CellRef key_start1;  // :START1
extern CellRef key_end1;  // :END1
extern CellRef key_start2;  // :START2
extern CellRef key_end2;  // :END2
extern CellRef key_verbose;  // :VERBOSE
extern CellRef key_print;  // :PRINT
extern CellRef key_count;  // :COUNT
extern CellRef key_conc_name;  // :CONC-NAME
extern CellRef key_include;  // :INCLUDE
extern CellRef key_print_function;  // :PRINT-FUNCTION
extern CellRef key_initial_element;  // :INITIAL-ELEMENT
extern CellRef key_initial_contents;  // :INITIAL-CONTENTS
extern CellRef key_allow_other_keys;  // :ALLOW-OTHER-KEYS
extern CellRef key_key;  // :KEY
extern CellRef key_initial_value;  // :INITIAL-VALUE
extern CellRef key_size;  // :SIZE
extern CellRef key_data;  // :DATA
extern CellRef key_nicknames;  // :NICKNAMES
extern CellRef key_use;  // :USE
extern CellRef key_internal;  // :INTERNAL
extern CellRef key_external;  // :EXTERNAL
extern CellRef key_inherited;  // :INHERITED
extern CellRef startup_functions;  // *STARTUP-FUNCTIONS*
extern CellRef command_line;  // *COMMAND-LINE*
extern CellRef load_file_arguments;  // *LOAD-FILE-ARGUMENTS*
extern CellRef top_level_loop;  // *TOP-LEVEL-LOOP*
extern CellRef amp_optional;  // &OPTIONAL
extern CellRef amp_rest;  // &REST
extern CellRef amp_key;  // &KEY
extern CellRef amp_aux;  // &AUX
extern CellRef amp_allow_other_keys;  // &ALLOW-OTHER-KEYS
extern CellRef error_output;  // *ERROR-OUTPUT*
extern CellRef terminal_io;  // *TERMINAL-IO*
extern CellRef debug_io;  // *DEBUG-IO*
extern CellRef trace_output;  // *TRACE-OUTPUT*
extern CellRef standard_input;  // *STANDARD-INPUT*
extern CellRef standard_output;  // *STANDARD-OUTPUT*
extern CellRef evalhook;  // *EVALHOOK*
extern CellRef applyhook;  // *APPLYHOOK*
extern CellRef tracelist;  // *TRACELIST*
extern CellRef tracenable;  // *TRACENABLE*
extern CellRef tracelimit;  // *TRACELIMIT*
extern CellRef breakenable;  // *BREAKENABLE*
extern CellRef gc_flag;  // *GC-FLAG*
extern CellRef gc_hook;  // *GC-HOOK*
extern CellRef displace_macros;  // *DISPLACE-MACROS*
extern CellRef subr;  // SUBR
extern CellRef fsubr;  // FSUBR
extern CellRef cons;  // CONS
extern CellRef symbol;  // SYMBOL
extern CellRef fixnum;  // FIXNUM
extern CellRef flonum;  // FLONUM
extern CellRef string_symbol;  // STRING
extern CellRef object;  // OBJECT
extern CellRef file_stream;  // FILE-STREAM
extern CellRef array;  // ARRAY
extern CellRef closure;  // CLOSURE
extern CellRef character;  // CHARACTER
extern CellRef unnamed_stream;  // UNNAMED-STREAM
extern CellRef list_symbol;  // LIST
extern CellRef number;  // NUMBER
extern CellRef null;  // NULL
extern CellRef atom;  // ATOM
extern CellRef stream;  // STREAM
extern CellRef and_symbol;  // AND
extern CellRef or_symbol;  // OR
extern CellRef not_symbol;  // NOT
extern CellRef satisfies;  // SATISFIES
extern CellRef member;  // MEMBER
extern CellRef struct_symbol;  // STRUCT
extern CellRef complex;  // COMPLEX
extern CellRef hash_table;  // HASH-TABLE
extern CellRef ratio;  // RATIO
extern CellRef rational;  // RATIONAL
extern CellRef package_symbol;  // PACKAGE
extern CellRef pct_struct_type_p;  // %STRUCT-TYPE-P
extern CellRef pct_make_struct;  // %MAKE-STRUCT
extern CellRef pct_copy_struct;  // %COPY-STRUCT
extern CellRef pct_struct_ref;  // %STRUCT-REF
extern CellRef pct_struct_set;  // %STRUCT-SET
extern CellRef x;  // X
extern CellRef s;  // S
extern CellRef struct_print_function;  // *STRUCT-PRINT-FUNCTION*
extern CellRef struct_slots;  // *STRUCT-SLOTS*
extern CellRef random_state_var;  // *RANDOM-STATE*
extern CellRef random_state;  // RANDOM-STATE
extern CellRef self;  // SELF
extern CellRef key_new;  // :NEW
extern CellRef key_isnew;  // :ISNEW
extern CellRef key_prin1;  // :PRIN1
extern CellRef package;  // *PACKAGE*
}  // namespace sym

struct SystemSymbolName {
    const char* name;
    CellRef* handle;
};

struct SystemSymbolList {
    const SystemSymbolName* names;
    int count;
};

extern const SystemSymbolList ConstantSymbols;
extern const SystemSymbolList HandleSymbols;
extern const SystemSymbolList StreamSymbols;
extern const SystemSymbolList ControlSymbols;
extern const SystemSymbolList TypeNameSymbols;
extern const SystemSymbolList StructureInternalSymbols;
extern const SystemSymbolList StructureExternalSymbols;
extern const SystemSymbolList ObjectSymbols;

}  // namespace korva
