// The PrimitiveTable: one row per built-in, in a fixed order. The row index
// is stored in every SUBR and FSUBR cell and in workspace images, so rows are
// never reordered, inserted or removed. Rows whose subsystem is not built yet
// have the handler not_implemented: this table is the one list of them.
#include "core/primitive_table.h"

#include "core/builtin_handlers.h"
#include "core/errors.h"

namespace korva {

namespace {
// The kind codes stored in each row; the Values kinds are used for handlers such as MACROEXPAND
// that leave several values.
constexpr uint16_t SubrKind = 1, FSubrKind = 2, SubrValues = 33, FSubrValues = 34;
}  // namespace

// Each row holds the Lisp name, the kind and the handler, and a SUBR's stored index selects its
// row here and in inline_op_of_row. Rows with a null name are the read macros and the CLASS and
// OBJECT methods. IDENTITY shares QUOTE's handler and differs only in kind, so the handler gets
// the argument evaluated for IDENTITY and unevaluated for QUOTE. The row with null name and null
// handler marks the end.
const PrimitiveEntry PrimitiveTable[PrimitiveRowCount + 1] = {
    // 0-7: read macros of the initial readtable
    {nullptr, SubrKind, read_macro_dispatch},  // 0 #
    {nullptr, SubrKind, read_macro_quote},  // 1 '
    {nullptr, SubrKind, read_macro_string},  // 2 "
    {nullptr, SubrKind, read_macro_backquote},  // 3 `
    {nullptr, SubrKind, read_macro_comma},  // 4 ,
    {nullptr, SubrKind, read_macro_open_paren},  // 5 (
    {nullptr, SubrKind, read_macro_close_paren},  // 6 )
    {nullptr, SubrKind, read_macro_semicolon},  // 7 ;
    {nullptr, SubrKind, not_implemented},  // 8 placeholder
    {nullptr, SubrKind, not_implemented},  // 9 placeholder
    // 10-16: methods of CLASS and OBJECT
    {nullptr, SubrKind, class_new},  // 10 CLASS :NEW
    {nullptr, SubrKind, class_isnew},  // 11 CLASS :ISNEW
    {nullptr, SubrKind, class_answer},  // 12 CLASS :ANSWER
    {nullptr, SubrKind, object_isnew},  // 13 OBJECT :ISNEW
    {nullptr, SubrKind, object_class_of},  // 14 OBJECT :CLASS
    {nullptr, SubrKind, object_show},  // 15 OBJECT :SHOW
    {nullptr, SubrKind, object_prin1},  // 16 OBJECT :PRIN1
    {"EVAL", SubrValues, lisp_eval},  // 17
    {"APPLY", SubrValues, lisp_apply},  // 18
    {"FUNCALL", SubrValues, lisp_funcall},  // 19
    {"QUOTE", FSubrKind, lisp_quote},  // 20
    {"IDENTITY", SubrKind, lisp_quote},  // 21
    {"FUNCTION", FSubrKind, lisp_function},  // 22
    {"COMPLEMENT", FSubrKind, lisp_complement},  // 23
    {"BACKQUOTE", FSubrKind, lisp_backquote},  // 24
    {"LAMBDA", FSubrKind, lisp_lambda},  // 25
    {"SET", SubrKind, lisp_set},  // 26
    {"SETQ", FSubrKind, lisp_setq},  // 27
    {"SETF", FSubrKind, lisp_setf},  // 28
    {"DEFUN", FSubrKind, lisp_defun},  // 29
    {"DEFMACRO", FSubrKind, lisp_defmacro},  // 30
    {"GENSYM", SubrKind, lisp_gensym},  // 31
    {"MAKE-SYMBOL", SubrKind, lisp_make_symbol},  // 32
    {"INTERN", SubrValues, lisp_intern},  // 33
    {"SYMBOL-NAME", SubrKind, lisp_symbol_name},  // 34
    {"SYMBOL-VALUE", SubrKind, lisp_symbol_value},  // 35
    {"SYMBOL-PLIST", SubrKind, lisp_symbol_plist},  // 36
    {"GET", SubrKind, lisp_get},  // 37
    {"GETF", SubrKind, lisp_getf},  // 38
    {"PUTPROP", SubrKind, lisp_putprop},  // 39
    {"REMPROP", SubrKind, lisp_remprop},  // 40
    {"HASH", SubrKind, lisp_hash},  // 41
    {"MAKE-ARRAY", SubrKind, lisp_make_array},  // 42
    {"AREF", SubrKind, lisp_aref},  // 43
    {"CAR", SubrKind, lisp_car},  // 44
    {"CDR", SubrKind, lisp_cdr},  // 45
    {"CAAR", SubrKind, lisp_caar},  // 46
    {"CADR", SubrKind, lisp_cadr},  // 47
    {"CDAR", SubrKind, lisp_cdar},  // 48
    {"CDDR", SubrKind, lisp_cddr},  // 49
    {"CAAAR", SubrKind, lisp_caaar},  // 50
    {"CAADR", SubrKind, lisp_caadr},  // 51
    {"CADAR", SubrKind, lisp_cadar},  // 52
    {"CADDR", SubrKind, lisp_caddr},  // 53
    {"CDAAR", SubrKind, lisp_cdaar},  // 54
    {"CDADR", SubrKind, lisp_cdadr},  // 55
    {"CDDAR", SubrKind, lisp_cddar},  // 56
    {"CDDDR", SubrKind, lisp_cdddr},  // 57
    {"CAAAAR", SubrKind, lisp_caaaar},  // 58
    {"CAAADR", SubrKind, lisp_caaadr},  // 59
    {"CAADAR", SubrKind, lisp_caadar},  // 60
    {"CAADDR", SubrKind, lisp_caaddr},  // 61
    {"CADAAR", SubrKind, lisp_cadaar},  // 62
    {"CADADR", SubrKind, lisp_cadadr},  // 63
    {"CADDAR", SubrKind, lisp_caddar},  // 64
    {"CADDDR", SubrKind, lisp_cadddr},  // 65
    {"CDAAAR", SubrKind, lisp_cdaaar},  // 66
    {"CDAADR", SubrKind, lisp_cdaadr},  // 67
    {"CDADAR", SubrKind, lisp_cdadar},  // 68
    {"CDADDR", SubrKind, lisp_cdaddr},  // 69
    {"CDDAAR", SubrKind, lisp_cddaar},  // 70
    {"CDDADR", SubrKind, lisp_cddadr},  // 71
    {"CDDDAR", SubrKind, lisp_cdddar},  // 72
    {"CDDDDR", SubrKind, lisp_cddddr},  // 73
    {"CONS", SubrKind, lisp_cons},  // 74
    {"LIST", SubrKind, lisp_list},  // 75
    {"LIST*", SubrKind, lisp_list_star},  // 76
    {"APPEND", SubrKind, lisp_append},  // 77
    {"REVERSE", SubrKind, lisp_reverse},  // 78
    {"LAST", SubrKind, lisp_last},  // 79
    {"NTH", SubrKind, lisp_nth},  // 80
    {"NTHCDR", SubrKind, lisp_nthcdr},  // 81
    {"MEMBER", SubrKind, lisp_member},  // 82
    {"ASSOC", SubrKind, lisp_assoc},  // 83
    {"SUBST", SubrKind, lisp_subst},  // 84
    {"SUBLIS", SubrKind, lisp_sublis},  // 85
    {"NSUBST", SubrKind, lisp_nsubst},  // 86
    {"NSUBST-IF", SubrKind, lisp_nsubst_if},  // 87
    {"NSUBST-IF-NOT", SubrKind, lisp_nsubst_if_not},  // 88
    {"NSUBLIS", SubrKind, lisp_nsublis},  // 89
    {"REMOVE", SubrKind, lisp_remove},  // 90
    {"LENGTH", SubrKind, lisp_length},  // 91
    {"LIST-LENGTH", SubrKind, lisp_list_length},  // 92
    {"MAPC", SubrKind, lisp_mapc},  // 93
    {"MAPCAR", SubrKind, lisp_mapcar},  // 94
    {"MAPL", SubrKind, lisp_mapl},  // 95
    {"MAPLIST", SubrKind, lisp_maplist},  // 96
    {"MAPCAN", SubrKind, lisp_mapcan},  // 97
    {"MAPCON", SubrKind, lisp_mapcon},  // 98
    {"RPLACA", SubrKind, lisp_rplaca},  // 99
    {"RPLACD", SubrKind, lisp_rplacd},  // 100
    {"NCONC", SubrKind, lisp_nconc},  // 101
    {"DELETE", SubrKind, lisp_delete},  // 102
    {"ATOM", SubrKind, lisp_atom},  // 103
    {"SYMBOLP", SubrKind, lisp_symbolp},  // 104
    {"NUMBERP", SubrKind, lisp_numberp},  // 105
    {"BOUNDP", SubrKind, lisp_boundp},  // 106
    {"NULL", SubrKind, lisp_null},  // 107
    {"LISTP", SubrKind, lisp_listp},  // 108
    {"CONSP", SubrKind, lisp_consp},  // 109
    {"MINUSP", SubrKind, lisp_minusp},  // 110
    {"ZEROP", SubrKind, lisp_zerop},  // 111
    {"PLUSP", SubrKind, lisp_plusp},  // 112
    {"EVENP", SubrKind, lisp_evenp},  // 113
    {"ODDP", SubrKind, lisp_oddp},  // 114
    {"EQ", SubrKind, lisp_eq},  // 115
    {"EQL", SubrKind, lisp_eql},  // 116
    {"EQUAL", SubrKind, lisp_equal},  // 117
    {"COND", FSubrValues, lisp_cond},  // 118
    {"CASE", FSubrValues, lisp_case},  // 119
    {"AND", FSubrValues, lisp_and},  // 120
    {"OR", FSubrValues, lisp_or},  // 121
    {"LET", FSubrValues, lisp_let},  // 122
    {"LET*", FSubrValues, lisp_let_star},  // 123
    {"IF", FSubrValues, lisp_if},  // 124
    {"PROG", FSubrValues, lisp_prog},  // 125
    {"PROG*", FSubrValues, lisp_prog_star},  // 126
    {"PROG1", FSubrKind, lisp_prog1},  // 127
    {"PROG2", FSubrKind, lisp_prog2},  // 128
    {"PROGN", FSubrValues, lisp_progn},  // 129
    {"GO", FSubrKind, lisp_go},  // 130
    {"RETURN", FSubrKind, lisp_return},  // 131
    {"DO", FSubrValues, lisp_do},  // 132
    {"DO*", FSubrValues, lisp_do_star},  // 133
    {"DOLIST", FSubrValues, lisp_dolist},  // 134
    {"DOTIMES", FSubrValues, lisp_dotimes},  // 135
    {"CATCH", FSubrValues, lisp_catch},  // 136
    {"THROW", FSubrKind, lisp_throw},  // 137
    {"ERROR", SubrKind, lisp_error},  // 138
    {"CERROR", SubrKind, lisp_cerror},  // 139
    {"BREAK", SubrKind, lisp_break},  // 140
    {"CLEAN-UP", SubrKind, lisp_clean_up},  // 141
    {"TOP-LEVEL", SubrKind, lisp_top_level},  // 142
    {"CONTINUE", SubrKind, lisp_continue},  // 143
    {"ERRSET", FSubrKind, lisp_errset},  // 144
    {"BAKTRACE", SubrKind, lisp_baktrace},  // 145
    {"EVALHOOK", SubrValues, lisp_evalhook},  // 146
    {"TRUNCATE", SubrValues, lisp_truncate},  // 147
    {"FLOAT", SubrKind, lisp_float},  // 148
    {"+", SubrKind, lisp_add},  // 149
    {"-", SubrKind, lisp_subtract},  // 150
    {"*", SubrKind, lisp_multiply},  // 151
    {"/", SubrKind, lisp_divide},  // 152
    {"1+", SubrKind, lisp_one_plus},  // 153
    {"1-", SubrKind, lisp_one_minus},  // 154
    {"REM", SubrKind, lisp_rem},  // 155
    {"MIN", SubrKind, lisp_min},  // 156
    {"MAX", SubrKind, lisp_max},  // 157
    {"ABS", SubrKind, lisp_abs},  // 158
    {"SIN", SubrKind, lisp_sin},  // 159
    {"COS", SubrKind, lisp_cos},  // 160
    {"TAN", SubrKind, lisp_tan},  // 161
    {"EXPT", SubrKind, lisp_expt},  // 162
    {"EXP", SubrKind, lisp_exp},  // 163
    {"SQRT", SubrKind, lisp_sqrt},  // 164
    {"RANDOM", SubrKind, lisp_random},  // 165
    {"LOGAND", SubrKind, lisp_logand},  // 166
    {"LOGIOR", SubrKind, lisp_logior},  // 167
    {"LOGXOR", SubrKind, lisp_logxor},  // 168
    {"LOGNOT", SubrKind, lisp_lognot},  // 169
    {"ASH", SubrKind, lisp_ash},  // 170
    {"<", SubrKind, lisp_less},  // 171
    {"<=", SubrKind, lisp_less_equal},  // 172
    {"=", SubrKind, lisp_number_equal},  // 173
    {"/=", SubrKind, lisp_number_not_equal},  // 174
    {">=", SubrKind, lisp_greater_equal},  // 175
    {">", SubrKind, lisp_greater},  // 176
    {"CONCATENATE", SubrKind, lisp_concatenate},  // 177
    {"SUBSEQ", SubrKind, lisp_subseq},  // 178
    {"STRING", SubrKind, lisp_string},  // 179
    {"CHAR", SubrKind, lisp_char},  // 180
    {"READ", SubrKind, lisp_read},  // 181
    {"PRINT", SubrKind, lisp_print},  // 182
    {"PRIN1", SubrKind, lisp_prin1},  // 183
    {"PRINC", SubrKind, lisp_princ},  // 184
    {"TERPRI", SubrKind, lisp_terpri},  // 185
    {"FLATSIZE", SubrKind, lisp_flatsize},  // 186
    {"FLATC", SubrKind, lisp_flatc},  // 187
    {"OPEN", SubrKind, lisp_open},  // 188
    {"FORMAT", SubrKind, lisp_format},  // 189
    {"CLOSE", SubrKind, lisp_close},  // 190
    {"READ-CHAR", SubrKind, lisp_read_char},  // 191
    {"PEEK-CHAR", SubrKind, lisp_peek_char},  // 192
    {"WRITE-CHAR", SubrKind, lisp_write_char},  // 193
    {"READ-LINE", SubrKind, lisp_read_line},  // 194
    {"LOAD", SubrKind, lisp_load},  // 195
    {"DRIBBLE", SubrKind, lisp_dribble},  // 196
    {"GC", SubrKind, lisp_gc},  // 197
    {"EXPAND", SubrKind, lisp_expand},  // 198
    {"ALLOC", SubrKind, lisp_alloc},  // 199
    {"ROOM", SubrKind, lisp_room},  // 200
    {"SAVE", SubrKind, lisp_save},  // 201
    {"RESTORE", SubrKind, lisp_restore},  // 202
    {"TYPE-OF", SubrKind, lisp_type_of},  // 203
    {"EXIT", SubrKind, lisp_exit},  // 204
    {"PEEK", SubrKind, lisp_peek},  // 205
    {"POKE", SubrKind, lisp_poke},  // 206
    {"ADDRESS-OF", SubrKind, lisp_address_of},  // 207
    {"VECTOR", SubrKind, lisp_vector},  // 208
    {"BLOCK", FSubrValues, lisp_block},  // 209
    {"RETURN-FROM", FSubrKind, lisp_return_from},  // 210
    {"TAGBODY", FSubrKind, lisp_tagbody},  // 211
    {"PSETQ", FSubrKind, lisp_psetq},  // 212
    {"PSETF", FSubrKind, lisp_psetf},  // 213
    {"FLET", FSubrValues, lisp_flet},  // 214
    {"LABELS", FSubrValues, lisp_labels},  // 215
    {"MACROLET", FSubrValues, lisp_macrolet},  // 216
    {"UNWIND-PROTECT", FSubrValues, lisp_unwind_protect},  // 217
    {"PPRINT", SubrValues, lisp_pprint},  // 218
    {"STRING<", SubrKind, lisp_string_less_cs},  // 219
    {"STRING<=", SubrKind, lisp_string_not_greater_cs},  // 220
    {"STRING=", SubrKind, lisp_string_equal_cs},  // 221
    {"STRING/=", SubrKind, lisp_string_not_equal_cs},  // 222
    {"STRING>=", SubrKind, lisp_string_not_less_cs},  // 223
    {"STRING>", SubrKind, lisp_string_greater_cs},  // 224
    {"STRING-LESSP", SubrKind, lisp_string_lessp},  // 225
    {"STRING-NOT-GREATERP", SubrKind, lisp_string_not_greaterp},  // 226
    {"STRING-EQUAL", SubrKind, lisp_string_equal},  // 227
    {"STRING-NOT-EQUAL", SubrKind, lisp_string_not_equal},  // 228
    {"STRING-NOT-LESSP", SubrKind, lisp_string_not_lessp},  // 229
    {"STRING-GREATERP", SubrKind, lisp_string_greaterp},  // 230
    {"INTEGERP", SubrKind, lisp_integerp},  // 231
    {"FLOATP", SubrKind, lisp_floatp},  // 232
    {"STRINGP", SubrKind, lisp_stringp},  // 233
    {"ARRAYP", SubrKind, lisp_arrayp},  // 234
    {"STREAMP", SubrKind, lisp_streamp},  // 235
    {"OBJECTP", SubrKind, lisp_objectp},  // 236
    {"STRING-UPCASE", SubrKind, lisp_string_upcase},  // 237
    {"STRING-DOWNCASE", SubrKind, lisp_string_downcase},  // 238
    {"STRING-CAPITALIZE", SubrKind, lisp_string_capitalize},  // 239
    {"NSTRING-UPCASE", SubrKind, lisp_nstring_upcase},  // 240
    {"NSTRING-DOWNCASE", SubrKind, lisp_nstring_downcase},  // 241
    {"NSTRING-CAPITALIZE", SubrKind, lisp_nstring_capitalize},  // 242
    {"STRING-TRIM", SubrKind, lisp_string_trim},  // 243
    {"STRING-LEFT-TRIM", SubrKind, lisp_string_left_trim},  // 244
    {"STRING-RIGHT-TRIM", SubrKind, lisp_string_right_trim},  // 245
    {"WHEN", FSubrValues, lisp_when},  // 246
    {"UNLESS", FSubrValues, lisp_unless},  // 247
    {"LOOP", FSubrValues, lisp_loop},  // 248
    {"SYMBOL-FUNCTION", SubrKind, lisp_symbol_function},  // 249
    {"FBOUNDP", SubrKind, lisp_fboundp},  // 250
    {"SEND", SubrValues, lisp_send},  // 251
    {"SEND-SUPER", SubrValues, lisp_send_super},  // 252
    {"PROGV", FSubrValues, lisp_progv},  // 253
    {"CHARACTERP", SubrKind, lisp_characterp},  // 254
    {"CHAR-INT", SubrKind, lisp_char_int},  // 255
    {"INT-CHAR", SubrKind, lisp_int_char},  // 256
    {"READ-BYTE", SubrKind, lisp_read_byte},  // 257
    {"WRITE-BYTE", SubrKind, lisp_write_byte},  // 258
    {"MAKE-STRING-INPUT-STREAM", SubrKind, lisp_make_string_input_stream},  // 259
    {"MAKE-STRING-OUTPUT-STREAM", SubrKind, lisp_make_string_output_stream},  // 260
    {"GET-OUTPUT-STREAM-STRING", SubrKind, lisp_get_output_stream_string},  // 261
    {"GET-OUTPUT-STREAM-LIST", SubrKind, lisp_get_output_stream_list},  // 262
    {"GCD", SubrKind, lisp_gcd},  // 263
    {"GET-LAMBDA-EXPRESSION", SubrValues, lisp_get_lambda_expression},  // 264
    {"MACROEXPAND", SubrValues, lisp_macroexpand},  // 265
    {"MACROEXPAND-1", SubrValues, lisp_macroexpand_1},  // 266
    {"CHAR<", SubrKind, lisp_char_less_cs},  // 267
    {"CHAR<=", SubrKind, lisp_char_not_greater_cs},  // 268
    {"CHAR=", SubrKind, lisp_char_equal_cs},  // 269
    {"CHAR/=", SubrKind, lisp_char_not_equal_cs},  // 270
    {"CHAR>=", SubrKind, lisp_char_not_less_cs},  // 271
    {"CHAR>", SubrKind, lisp_char_greater_cs},  // 272
    {"CHAR-LESSP", SubrKind, lisp_char_lessp},  // 273
    {"CHAR-NOT-GREATERP", SubrKind, lisp_char_not_greaterp},  // 274
    {"CHAR-EQUAL", SubrKind, lisp_char_equal},  // 275
    {"CHAR-NOT-EQUAL", SubrKind, lisp_char_not_equal},  // 276
    {"CHAR-NOT-LESSP", SubrKind, lisp_char_not_lessp},  // 277
    {"CHAR-GREATERP", SubrKind, lisp_char_greaterp},  // 278
    {"UPPER-CASE-P", SubrKind, lisp_upper_case_p},  // 279
    {"LOWER-CASE-P", SubrKind, lisp_lower_case_p},  // 280
    {"BOTH-CASE-P", SubrKind, lisp_both_case_p},  // 281
    {"DIGIT-CHAR-P", SubrKind, lisp_digit_char_p},  // 282
    {"ALPHANUMERICP", SubrKind, lisp_alphanumericp},  // 283
    {"ALPHA-CHAR-P", SubrKind, lisp_alpha_char_p},  // 284
    {"CHAR-UPCASE", SubrKind, lisp_char_upcase},  // 285
    {"CHAR-DOWNCASE", SubrKind, lisp_char_downcase},  // 286
    {"DIGIT-CHAR", SubrKind, lisp_digit_char},  // 287
    {"CHAR-CODE", SubrKind, lisp_char_code},  // 288
    {"CODE-CHAR", SubrKind, lisp_code_char},  // 289
    {"ENDP", SubrKind, lisp_endp},  // 290
    {"REMOVE-IF", SubrKind, lisp_remove_if},  // 291
    {"REMOVE-IF-NOT", SubrKind, lisp_remove_if_not},  // 292
    {"DELETE-IF", SubrKind, lisp_delete_if},  // 293
    {"DELETE-IF-NOT", SubrKind, lisp_delete_if_not},  // 294
    {"TRACE", FSubrKind, lisp_trace},  // 295
    {"UNTRACE", FSubrKind, lisp_untrace},  // 296
    {"SORT", SubrKind, lisp_sort},  // 297
    {"GENERIC", SubrKind, lisp_generic},  // 298
    {"TIME", FSubrValues, lisp_time},  // 299
    {"GET-INTERNAL-RUN-TIME", SubrKind, lisp_get_internal_run_time},  // 300
    {"GET-INTERNAL-REAL-TIME", SubrKind, lisp_get_internal_real_time},  // 301
    {"COUNT", SubrKind, lisp_count},  // 302
    {"FIND", SubrKind, lisp_find},  // 303
    {"POSITION", SubrKind, lisp_position},  // 304
    {"COUNT-IF", SubrKind, lisp_count_if},  // 305
    {"FIND-IF", SubrKind, lisp_find_if},  // 306
    {"POSITION-IF", SubrKind, lisp_position_if},  // 307
    {"COUNT-IF-NOT", SubrKind, lisp_count_if_not},  // 308
    {"FIND-IF-NOT", SubrKind, lisp_find_if_not},  // 309
    {"POSITION-IF-NOT", SubrKind, lisp_position_if_not},  // 310
    {"COERCE", SubrKind, lisp_coerce},  // 311
    {"ELT", SubrKind, lisp_elt},  // 312
    {"SEARCH", SubrKind, lisp_search},  // 313
    {"MAP", SubrKind, lisp_map},  // 314
    {"MAP-INTO", SubrKind, lisp_map_into},  // 315
    {"SOME", SubrKind, lisp_some},  // 316
    {"EVERY", SubrKind, lisp_every},  // 317
    {"NOTANY", SubrKind, lisp_notany},  // 318
    {"NOTEVERY", SubrKind, lisp_notevery},  // 319
    {"FILE-POSITION", SubrKind, lisp_file_position},  // 320
    {"FILE-LENGTH", SubrKind, lisp_file_length},  // 321
    {"FRESH-LINE", SubrKind, lisp_fresh_line},  // 322
    {"OPEN-STREAM-P", SubrKind, lisp_open_stream_p},  // 323
    {"INPUT-STREAM-P", SubrKind, lisp_input_stream_p},  // 324
    {"OUTPUT-STREAM-P", SubrKind, lisp_output_stream_p},  // 325
    {"TRUENAME", SubrKind, lisp_truename},  // 326
    {"DELETE-FILE", SubrKind, lisp_delete_file},  // 327
    {"DEFSTRUCT", FSubrKind, lisp_defstruct},  // 328
    {"%STRUCT-TYPE-P", SubrKind, lisp_struct_type_p},  // 329
    {"%MAKE-STRUCT", SubrKind, lisp_make_struct},  // 330
    {"%COPY-STRUCT", SubrKind, lisp_copy_struct},  // 331
    {"%STRUCT-REF", SubrKind, lisp_struct_ref},  // 332
    {"%STRUCT-SET", SubrKind, lisp_struct_set},  // 333
    {"ASIN", SubrKind, lisp_asin},  // 334
    {"ACOS", SubrKind, lisp_acos},  // 335
    {"ATAN", SubrKind, lisp_atan},  // 336
    {"APPLYHOOK", SubrValues, lisp_applyhook},  // 337
    {"NREVERSE", SubrKind, lisp_nreverse},  // 338
    {"BUTLAST", SubrKind, lisp_butlast},  // 339
    {"TYPEP", SubrKind, lisp_typep},  // 340
    {"REDUCE", SubrKind, lisp_reduce},  // 341
    {"REMOVE-DUPLICATES", SubrKind, lisp_remove_duplicates},  // 342
    {"ADJOIN", SubrKind, lisp_adjoin},  // 343
    {"UNION", SubrKind, lisp_union},  // 344
    {"INTERSECTION", SubrKind, lisp_intersection},  // 345
    {"SET-DIFFERENCE", SubrKind, lisp_set_difference},  // 346
    {"SUBSETP", SubrKind, lisp_subsetp},  // 347
    {"GETHASH", SubrValues, lisp_gethash},  // 348
    {"REMHASH", SubrKind, lisp_remhash},  // 349
    {"MAKE-HASH-TABLE", SubrKind, lisp_make_hash_table},  // 350
    {"CLRHASH", SubrKind, lisp_clrhash},  // 351
    {"MAPHASH", SubrKind, lisp_maphash},  // 352
    {"HASH-TABLE-COUNT", SubrKind, lisp_hash_table_count},  // 353
    {"COMPLEXP", SubrKind, lisp_complexp},  // 354
    {"COMPLEX", SubrKind, lisp_complex},  // 355
    {"CONJUGATE", SubrKind, lisp_conjugate},  // 356
    {"REALPART", SubrKind, lisp_realpart},  // 357
    {"IMAGPART", SubrKind, lisp_imagpart},  // 358
    {"LOG", SubrKind, lisp_log},  // 359
    {"FLOOR", SubrValues, lisp_floor},  // 360
    {"CEILING", SubrValues, lisp_ceiling},  // 361
    {"ROUND", SubrValues, lisp_round},  // 362
    {"PHASE", SubrKind, lisp_phase},  // 363
    {"LCM", SubrKind, lisp_lcm},  // 364
    {"MOD", SubrKind, lisp_mod},  // 365
    {"RATIONALP", SubrKind, lisp_rationalp},  // 366
    {"NUMERATOR", SubrKind, lisp_numerator},  // 367
    {"DENOMINATOR", SubrKind, lisp_denominator},  // 368
    {"RATIONAL", SubrKind, lisp_rational},  // 369
    {"DEFCONSTANT", FSubrKind, lisp_defconstant},  // 370
    {"CONSTANTP", SubrKind, lisp_constantp},  // 371
    {"DEFPARAMETER", FSubrKind, lisp_defparameter},  // 372
    {"DEFVAR", FSubrKind, lisp_defvar},  // 373
    {"MAKUNBOUND", SubrKind, lisp_makunbound},  // 374
    {"FMAKUNBOUND", SubrKind, lisp_fmakunbound},  // 375
    {"SPECIALP", SubrKind, lisp_specialp},  // 376
    {"MARK-AS-SPECIAL", SubrKind, lisp_mark_as_special},  // 377
    {"TOP-LEVEL-LOOP", SubrKind, lisp_top_level_loop},  // 378
    {"RESET-SYSTEM", SubrKind, lisp_reset_system},  // 379
    {"MAKE-RANDOM-STATE", SubrKind, lisp_make_random_state},  // 380
    {"SET-STACK-MARK", SubrKind, lisp_set_stack_mark},  // 381
    {"MAKE-PACKAGE", SubrKind, lisp_make_package},  // 382
    {"IN-PACKAGE", FSubrKind, lisp_in_package},  // 383
    {"EXPORT", SubrKind, lisp_export},  // 384
    {"UNEXPORT", SubrKind, lisp_unexport},  // 385
    {"IMPORT", SubrKind, lisp_import},  // 386
    {"SYMBOL-PACKAGE", SubrKind, lisp_symbol_package},  // 387
    {"USE-PACKAGE", SubrKind, lisp_use_package},  // 388
    {"UNUSE-PACKAGE", SubrKind, lisp_unuse_package},  // 389
    {"PACKAGE-USE-LIST", SubrKind, lisp_package_use_list},  // 390
    {"PACKAGE-USED-BY-LIST", SubrKind, lisp_package_used_by_list},  // 391
    {"PACKAGE-SHADOWING-SYMBOLS", SubrKind, lisp_package_shadowing_symbols},  // 392
    {"PACKAGE-NAME", SubrKind, lisp_package_name},  // 393
    {"PACKAGE-NICKNAMES", SubrKind, lisp_package_nicknames},  // 394
    {"PACKAGE-OBARRAY", SubrKind, lisp_package_obarray},  // 395
    {"PACKAGE-VALID-P", SubrKind, lisp_package_valid_p},  // 396
    {"LIST-ALL-PACKAGES", SubrKind, lisp_list_all_packages},  // 397
    {"UNINTERN", SubrKind, lisp_unintern},  // 398
    {"SHADOW", SubrKind, lisp_shadow},  // 399
    {"SHADOWING-IMPORT", SubrKind, lisp_shadowing_import},  // 400
    {"FIND-PACKAGE", SubrKind, lisp_find_package},  // 401
    {"FIND-SYMBOL", SubrValues, lisp_find_symbol},  // 402
    {"DELETE-PACKAGE", SubrKind, lisp_delete_package},  // 403
    {"RENAME-PACKAGE", SubrKind, lisp_rename_package},  // 404
    {"FIND-ALL-SYMBOLS", SubrKind, lisp_find_all_symbols},  // 405
    {"VALUES", SubrValues, lisp_values},  // 406
    {"MULTIPLE-VALUE-CALL", FSubrValues, lisp_multiple_value_call},  // 407
    {"MULTIPLE-VALUE-PROG1", FSubrValues, lisp_multiple_value_prog1},  // 408
    {"NTH-VALUE", FSubrKind, lisp_nth_value},  // 409
    {"SYSTEM", SubrKind, lisp_system},  // 410
    {"GET-KEY", SubrKind, lisp_get_key},  // 411
    {"CLS", SubrKind, lisp_cls},  // 412
    {"GOTO-XY", SubrKind, lisp_goto_xy},  // 413
    {"CLEOL", SubrKind, lisp_cleol},  // 414
    {"MODE", SubrKind, lisp_mode},  // 415
    {"COLOR", SubrKind, lisp_color},  // 416
    {"MOVE", SubrKind, lisp_move},  // 417
    {"DRAW", SubrKind, lisp_draw},  // 418
    {"MOVEREL", SubrKind, lisp_moverel},  // 419
    {"DRAWREL", SubrKind, lisp_drawrel},  // 420
    {nullptr, 0, nullptr},
};

}  // namespace korva

namespace korva {

// The handler of rows 8 and 9. It reads no arguments and reports the error without an argument
// value.
CellRef not_implemented() { error_no_arg("function not implemented"); }

}  // namespace korva
