// The PrimitiveTable: one row per built-in, in a fixed order. The row index
// is stored in every SUBR and FSUBR cell and in workspace images, so rows are
// never reordered, inserted or removed. Rows whose subsystem is not built yet
// have the handler not_implemented: this table is the one list of them.
#include "core/primitive_table.h"

#include "core/builtin_handlers.h"
#include "core/errors.h"

namespace korva {

namespace {
constexpr uint16_t SubrKind = 1, FSubrKind = 2, SubrValues = 33, FSubrValues = 34;
}  // namespace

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
    {nullptr, SubrKind, not_implemented},  // 10 CLASS :NEW
    {nullptr, SubrKind, not_implemented},  // 11 CLASS :ISNEW
    {nullptr, SubrKind, not_implemented},  // 12 CLASS :ANSWER
    {nullptr, SubrKind, not_implemented},  // 13 OBJECT :ISNEW
    {nullptr, SubrKind, not_implemented},  // 14 OBJECT :CLASS
    {nullptr, SubrKind, not_implemented},  // 15 OBJECT :SHOW
    {nullptr, SubrKind, not_implemented},  // 16 OBJECT :PRIN1
    {"EVAL", SubrValues, lisp_eval},  // 17
    {"APPLY", SubrValues, lisp_apply},  // 18
    {"FUNCALL", SubrValues, lisp_funcall},  // 19
    {"QUOTE", FSubrKind, lisp_quote},  // 20
    {"IDENTITY", SubrKind, lisp_quote},  // 21
    {"FUNCTION", FSubrKind, lisp_function},  // 22
    {"COMPLEMENT", FSubrKind, lisp_complement},  // 23
    {"BACKQUOTE", FSubrKind, lisp_backquote},  // 24
    {"LAMBDA", FSubrKind, lisp_lambda},  // 25
    {"SET", SubrKind, not_implemented},  // 26
    {"SETQ", FSubrKind, lisp_setq},  // 27
    {"SETF", FSubrKind, lisp_setf},  // 28
    {"DEFUN", FSubrKind, lisp_defun},  // 29
    {"DEFMACRO", FSubrKind, lisp_defmacro},  // 30
    {"GENSYM", SubrKind, not_implemented},  // 31
    {"MAKE-SYMBOL", SubrKind, not_implemented},  // 32
    {"INTERN", SubrValues, not_implemented},  // 33
    {"SYMBOL-NAME", SubrKind, not_implemented},  // 34
    {"SYMBOL-VALUE", SubrKind, not_implemented},  // 35
    {"SYMBOL-PLIST", SubrKind, not_implemented},  // 36
    {"GET", SubrKind, not_implemented},  // 37
    {"GETF", SubrKind, not_implemented},  // 38
    {"PUTPROP", SubrKind, not_implemented},  // 39
    {"REMPROP", SubrKind, not_implemented},  // 40
    {"HASH", SubrKind, not_implemented},  // 41
    {"MAKE-ARRAY", SubrKind, not_implemented},  // 42
    {"AREF", SubrKind, not_implemented},  // 43
    {"CAR", SubrKind, not_implemented},  // 44
    {"CDR", SubrKind, not_implemented},  // 45
    {"CAAR", SubrKind, not_implemented},  // 46
    {"CADR", SubrKind, not_implemented},  // 47
    {"CDAR", SubrKind, not_implemented},  // 48
    {"CDDR", SubrKind, not_implemented},  // 49
    {"CAAAR", SubrKind, not_implemented},  // 50
    {"CAADR", SubrKind, not_implemented},  // 51
    {"CADAR", SubrKind, not_implemented},  // 52
    {"CADDR", SubrKind, not_implemented},  // 53
    {"CDAAR", SubrKind, not_implemented},  // 54
    {"CDADR", SubrKind, not_implemented},  // 55
    {"CDDAR", SubrKind, not_implemented},  // 56
    {"CDDDR", SubrKind, not_implemented},  // 57
    {"CAAAAR", SubrKind, not_implemented},  // 58
    {"CAAADR", SubrKind, not_implemented},  // 59
    {"CAADAR", SubrKind, not_implemented},  // 60
    {"CAADDR", SubrKind, not_implemented},  // 61
    {"CADAAR", SubrKind, not_implemented},  // 62
    {"CADADR", SubrKind, not_implemented},  // 63
    {"CADDAR", SubrKind, not_implemented},  // 64
    {"CADDDR", SubrKind, not_implemented},  // 65
    {"CDAAAR", SubrKind, not_implemented},  // 66
    {"CDAADR", SubrKind, not_implemented},  // 67
    {"CDADAR", SubrKind, not_implemented},  // 68
    {"CDADDR", SubrKind, not_implemented},  // 69
    {"CDDAAR", SubrKind, not_implemented},  // 70
    {"CDDADR", SubrKind, not_implemented},  // 71
    {"CDDDAR", SubrKind, not_implemented},  // 72
    {"CDDDDR", SubrKind, not_implemented},  // 73
    {"CONS", SubrKind, not_implemented},  // 74
    {"LIST", SubrKind, not_implemented},  // 75
    {"LIST*", SubrKind, not_implemented},  // 76
    {"APPEND", SubrKind, not_implemented},  // 77
    {"REVERSE", SubrKind, not_implemented},  // 78
    {"LAST", SubrKind, not_implemented},  // 79
    {"NTH", SubrKind, not_implemented},  // 80
    {"NTHCDR", SubrKind, not_implemented},  // 81
    {"MEMBER", SubrKind, not_implemented},  // 82
    {"ASSOC", SubrKind, not_implemented},  // 83
    {"SUBST", SubrKind, not_implemented},  // 84
    {"SUBLIS", SubrKind, not_implemented},  // 85
    {"NSUBST", SubrKind, not_implemented},  // 86
    {"NSUBST-IF", SubrKind, not_implemented},  // 87
    {"NSUBST-IF-NOT", SubrKind, not_implemented},  // 88
    {"NSUBLIS", SubrKind, not_implemented},  // 89
    {"REMOVE", SubrKind, not_implemented},  // 90
    {"LENGTH", SubrKind, not_implemented},  // 91
    {"LIST-LENGTH", SubrKind, not_implemented},  // 92
    {"MAPC", SubrKind, not_implemented},  // 93
    {"MAPCAR", SubrKind, not_implemented},  // 94
    {"MAPL", SubrKind, not_implemented},  // 95
    {"MAPLIST", SubrKind, not_implemented},  // 96
    {"MAPCAN", SubrKind, not_implemented},  // 97
    {"MAPCON", SubrKind, not_implemented},  // 98
    {"RPLACA", SubrKind, not_implemented},  // 99
    {"RPLACD", SubrKind, not_implemented},  // 100
    {"NCONC", SubrKind, not_implemented},  // 101
    {"DELETE", SubrKind, not_implemented},  // 102
    {"ATOM", SubrKind, not_implemented},  // 103
    {"SYMBOLP", SubrKind, not_implemented},  // 104
    {"NUMBERP", SubrKind, not_implemented},  // 105
    {"BOUNDP", SubrKind, not_implemented},  // 106
    {"NULL", SubrKind, not_implemented},  // 107
    {"LISTP", SubrKind, not_implemented},  // 108
    {"CONSP", SubrKind, not_implemented},  // 109
    {"MINUSP", SubrKind, not_implemented},  // 110
    {"ZEROP", SubrKind, not_implemented},  // 111
    {"PLUSP", SubrKind, not_implemented},  // 112
    {"EVENP", SubrKind, not_implemented},  // 113
    {"ODDP", SubrKind, not_implemented},  // 114
    {"EQ", SubrKind, not_implemented},  // 115
    {"EQL", SubrKind, not_implemented},  // 116
    {"EQUAL", SubrKind, not_implemented},  // 117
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
    {"EVALHOOK", SubrValues, not_implemented},  // 146
    {"TRUNCATE", SubrValues, not_implemented},  // 147
    {"FLOAT", SubrKind, not_implemented},  // 148
    {"+", SubrKind, not_implemented},  // 149
    {"-", SubrKind, not_implemented},  // 150
    {"*", SubrKind, not_implemented},  // 151
    {"/", SubrKind, not_implemented},  // 152
    {"1+", SubrKind, not_implemented},  // 153
    {"1-", SubrKind, not_implemented},  // 154
    {"REM", SubrKind, not_implemented},  // 155
    {"MIN", SubrKind, not_implemented},  // 156
    {"MAX", SubrKind, not_implemented},  // 157
    {"ABS", SubrKind, not_implemented},  // 158
    {"SIN", SubrKind, not_implemented},  // 159
    {"COS", SubrKind, not_implemented},  // 160
    {"TAN", SubrKind, not_implemented},  // 161
    {"EXPT", SubrKind, not_implemented},  // 162
    {"EXP", SubrKind, not_implemented},  // 163
    {"SQRT", SubrKind, not_implemented},  // 164
    {"RANDOM", SubrKind, lisp_random},  // 165
    {"LOGAND", SubrKind, not_implemented},  // 166
    {"LOGIOR", SubrKind, not_implemented},  // 167
    {"LOGXOR", SubrKind, not_implemented},  // 168
    {"LOGNOT", SubrKind, not_implemented},  // 169
    {"ASH", SubrKind, not_implemented},  // 170
    {"<", SubrKind, not_implemented},  // 171
    {"<=", SubrKind, not_implemented},  // 172
    {"=", SubrKind, not_implemented},  // 173
    {"/=", SubrKind, not_implemented},  // 174
    {">=", SubrKind, not_implemented},  // 175
    {">", SubrKind, not_implemented},  // 176
    {"CONCATENATE", SubrKind, not_implemented},  // 177
    {"SUBSEQ", SubrKind, not_implemented},  // 178
    {"STRING", SubrKind, not_implemented},  // 179
    {"CHAR", SubrKind, not_implemented},  // 180
    {"READ", SubrKind, lisp_read},  // 181
    {"PRINT", SubrKind, lisp_print},  // 182
    {"PRIN1", SubrKind, lisp_prin1},  // 183
    {"PRINC", SubrKind, lisp_princ},  // 184
    {"TERPRI", SubrKind, lisp_terpri},  // 185
    {"FLATSIZE", SubrKind, lisp_flatsize},  // 186
    {"FLATC", SubrKind, lisp_flatc},  // 187
    {"OPEN", SubrKind, not_implemented},  // 188
    {"FORMAT", SubrKind, lisp_format},  // 189
    {"CLOSE", SubrKind, not_implemented},  // 190
    {"READ-CHAR", SubrKind, not_implemented},  // 191
    {"PEEK-CHAR", SubrKind, not_implemented},  // 192
    {"WRITE-CHAR", SubrKind, not_implemented},  // 193
    {"READ-LINE", SubrKind, not_implemented},  // 194
    {"LOAD", SubrKind, lisp_load},  // 195
    {"DRIBBLE", SubrKind, lisp_dribble},  // 196
    {"GC", SubrKind, lisp_gc},  // 197
    {"EXPAND", SubrKind, lisp_expand},  // 198
    {"ALLOC", SubrKind, lisp_alloc},  // 199
    {"ROOM", SubrKind, lisp_room},  // 200
    {"SAVE", SubrKind, not_implemented},  // 201
    {"RESTORE", SubrKind, not_implemented},  // 202
    {"TYPE-OF", SubrKind, lisp_type_of},  // 203
    {"EXIT", SubrKind, lisp_exit},  // 204
    {"PEEK", SubrKind, lisp_peek},  // 205
    {"POKE", SubrKind, lisp_poke},  // 206
    {"ADDRESS-OF", SubrKind, lisp_address_of},  // 207
    {"VECTOR", SubrKind, not_implemented},  // 208
    {"BLOCK", FSubrValues, lisp_block},  // 209
    {"RETURN-FROM", FSubrKind, lisp_return_from},  // 210
    {"TAGBODY", FSubrKind, lisp_tagbody},  // 211
    {"PSETQ", FSubrKind, lisp_psetq},  // 212
    {"PSETF", FSubrKind, lisp_psetf},  // 213
    {"FLET", FSubrValues, lisp_flet},  // 214
    {"LABELS", FSubrValues, lisp_labels},  // 215
    {"MACROLET", FSubrValues, lisp_macrolet},  // 216
    {"UNWIND-PROTECT", FSubrValues, lisp_unwind_protect},  // 217
    {"PPRINT", SubrValues, not_implemented},  // 218
    {"STRING<", SubrKind, not_implemented},  // 219
    {"STRING<=", SubrKind, not_implemented},  // 220
    {"STRING=", SubrKind, not_implemented},  // 221
    {"STRING/=", SubrKind, not_implemented},  // 222
    {"STRING>=", SubrKind, not_implemented},  // 223
    {"STRING>", SubrKind, not_implemented},  // 224
    {"STRING-LESSP", SubrKind, not_implemented},  // 225
    {"STRING-NOT-GREATERP", SubrKind, not_implemented},  // 226
    {"STRING-EQUAL", SubrKind, not_implemented},  // 227
    {"STRING-NOT-EQUAL", SubrKind, not_implemented},  // 228
    {"STRING-NOT-LESSP", SubrKind, not_implemented},  // 229
    {"STRING-GREATERP", SubrKind, not_implemented},  // 230
    {"INTEGERP", SubrKind, not_implemented},  // 231
    {"FLOATP", SubrKind, not_implemented},  // 232
    {"STRINGP", SubrKind, not_implemented},  // 233
    {"ARRAYP", SubrKind, not_implemented},  // 234
    {"STREAMP", SubrKind, not_implemented},  // 235
    {"OBJECTP", SubrKind, not_implemented},  // 236
    {"STRING-UPCASE", SubrKind, not_implemented},  // 237
    {"STRING-DOWNCASE", SubrKind, not_implemented},  // 238
    {"STRING-CAPITALIZE", SubrKind, not_implemented},  // 239
    {"NSTRING-UPCASE", SubrKind, not_implemented},  // 240
    {"NSTRING-DOWNCASE", SubrKind, not_implemented},  // 241
    {"NSTRING-CAPITALIZE", SubrKind, not_implemented},  // 242
    {"STRING-TRIM", SubrKind, not_implemented},  // 243
    {"STRING-LEFT-TRIM", SubrKind, not_implemented},  // 244
    {"STRING-RIGHT-TRIM", SubrKind, not_implemented},  // 245
    {"WHEN", FSubrValues, lisp_when},  // 246
    {"UNLESS", FSubrValues, lisp_unless},  // 247
    {"LOOP", FSubrValues, lisp_loop},  // 248
    {"SYMBOL-FUNCTION", SubrKind, not_implemented},  // 249
    {"FBOUNDP", SubrKind, not_implemented},  // 250
    {"SEND", SubrValues, not_implemented},  // 251
    {"SEND-SUPER", SubrValues, not_implemented},  // 252
    {"PROGV", FSubrValues, lisp_progv},  // 253
    {"CHARACTERP", SubrKind, not_implemented},  // 254
    {"CHAR-INT", SubrKind, not_implemented},  // 255
    {"INT-CHAR", SubrKind, not_implemented},  // 256
    {"READ-BYTE", SubrKind, not_implemented},  // 257
    {"WRITE-BYTE", SubrKind, not_implemented},  // 258
    {"MAKE-STRING-INPUT-STREAM", SubrKind, not_implemented},  // 259
    {"MAKE-STRING-OUTPUT-STREAM", SubrKind, not_implemented},  // 260
    {"GET-OUTPUT-STREAM-STRING", SubrKind, not_implemented},  // 261
    {"GET-OUTPUT-STREAM-LIST", SubrKind, not_implemented},  // 262
    {"GCD", SubrKind, not_implemented},  // 263
    {"GET-LAMBDA-EXPRESSION", SubrValues, lisp_get_lambda_expression},  // 264
    {"MACROEXPAND", SubrValues, not_implemented},  // 265
    {"MACROEXPAND-1", SubrValues, not_implemented},  // 266
    {"CHAR<", SubrKind, not_implemented},  // 267
    {"CHAR<=", SubrKind, not_implemented},  // 268
    {"CHAR=", SubrKind, not_implemented},  // 269
    {"CHAR/=", SubrKind, not_implemented},  // 270
    {"CHAR>=", SubrKind, not_implemented},  // 271
    {"CHAR>", SubrKind, not_implemented},  // 272
    {"CHAR-LESSP", SubrKind, not_implemented},  // 273
    {"CHAR-NOT-GREATERP", SubrKind, not_implemented},  // 274
    {"CHAR-EQUAL", SubrKind, not_implemented},  // 275
    {"CHAR-NOT-EQUAL", SubrKind, not_implemented},  // 276
    {"CHAR-NOT-LESSP", SubrKind, not_implemented},  // 277
    {"CHAR-GREATERP", SubrKind, not_implemented},  // 278
    {"UPPER-CASE-P", SubrKind, not_implemented},  // 279
    {"LOWER-CASE-P", SubrKind, not_implemented},  // 280
    {"BOTH-CASE-P", SubrKind, not_implemented},  // 281
    {"DIGIT-CHAR-P", SubrKind, not_implemented},  // 282
    {"ALPHANUMERICP", SubrKind, not_implemented},  // 283
    {"ALPHA-CHAR-P", SubrKind, not_implemented},  // 284
    {"CHAR-UPCASE", SubrKind, not_implemented},  // 285
    {"CHAR-DOWNCASE", SubrKind, not_implemented},  // 286
    {"DIGIT-CHAR", SubrKind, not_implemented},  // 287
    {"CHAR-CODE", SubrKind, not_implemented},  // 288
    {"CODE-CHAR", SubrKind, not_implemented},  // 289
    {"ENDP", SubrKind, not_implemented},  // 290
    {"REMOVE-IF", SubrKind, not_implemented},  // 291
    {"REMOVE-IF-NOT", SubrKind, not_implemented},  // 292
    {"DELETE-IF", SubrKind, not_implemented},  // 293
    {"DELETE-IF-NOT", SubrKind, not_implemented},  // 294
    {"TRACE", FSubrKind, lisp_trace},  // 295
    {"UNTRACE", FSubrKind, lisp_untrace},  // 296
    {"SORT", SubrKind, not_implemented},  // 297
    {"GENERIC", SubrKind, lisp_generic},  // 298
    {"TIME", FSubrValues, lisp_time},  // 299
    {"GET-INTERNAL-RUN-TIME", SubrKind, lisp_get_internal_run_time},  // 300
    {"GET-INTERNAL-REAL-TIME", SubrKind, lisp_get_internal_real_time},  // 301
    {"COUNT", SubrKind, not_implemented},  // 302
    {"FIND", SubrKind, not_implemented},  // 303
    {"POSITION", SubrKind, not_implemented},  // 304
    {"COUNT-IF", SubrKind, not_implemented},  // 305
    {"FIND-IF", SubrKind, not_implemented},  // 306
    {"POSITION-IF", SubrKind, not_implemented},  // 307
    {"COUNT-IF-NOT", SubrKind, not_implemented},  // 308
    {"FIND-IF-NOT", SubrKind, not_implemented},  // 309
    {"POSITION-IF-NOT", SubrKind, not_implemented},  // 310
    {"COERCE", SubrKind, lisp_coerce},  // 311
    {"ELT", SubrKind, not_implemented},  // 312
    {"SEARCH", SubrKind, not_implemented},  // 313
    {"MAP", SubrKind, not_implemented},  // 314
    {"MAP-INTO", SubrKind, not_implemented},  // 315
    {"SOME", SubrKind, not_implemented},  // 316
    {"EVERY", SubrKind, not_implemented},  // 317
    {"NOTANY", SubrKind, not_implemented},  // 318
    {"NOTEVERY", SubrKind, not_implemented},  // 319
    {"FILE-POSITION", SubrKind, not_implemented},  // 320
    {"FILE-LENGTH", SubrKind, not_implemented},  // 321
    {"FRESH-LINE", SubrKind, lisp_fresh_line},  // 322
    {"OPEN-STREAM-P", SubrKind, not_implemented},  // 323
    {"INPUT-STREAM-P", SubrKind, not_implemented},  // 324
    {"OUTPUT-STREAM-P", SubrKind, not_implemented},  // 325
    {"TRUENAME", SubrKind, not_implemented},  // 326
    {"DELETE-FILE", SubrKind, not_implemented},  // 327
    {"DEFSTRUCT", FSubrKind, not_implemented},  // 328
    {"%STRUCT-TYPE-P", SubrKind, not_implemented},  // 329
    {"%MAKE-STRUCT", SubrKind, not_implemented},  // 330
    {"%COPY-STRUCT", SubrKind, not_implemented},  // 331
    {"%STRUCT-REF", SubrKind, not_implemented},  // 332
    {"%STRUCT-SET", SubrKind, not_implemented},  // 333
    {"ASIN", SubrKind, not_implemented},  // 334
    {"ACOS", SubrKind, not_implemented},  // 335
    {"ATAN", SubrKind, not_implemented},  // 336
    {"APPLYHOOK", SubrValues, not_implemented},  // 337
    {"NREVERSE", SubrKind, not_implemented},  // 338
    {"BUTLAST", SubrKind, not_implemented},  // 339
    {"TYPEP", SubrKind, lisp_typep},  // 340
    {"REDUCE", SubrKind, not_implemented},  // 341
    {"REMOVE-DUPLICATES", SubrKind, not_implemented},  // 342
    {"ADJOIN", SubrKind, not_implemented},  // 343
    {"UNION", SubrKind, not_implemented},  // 344
    {"INTERSECTION", SubrKind, not_implemented},  // 345
    {"SET-DIFFERENCE", SubrKind, not_implemented},  // 346
    {"SUBSETP", SubrKind, not_implemented},  // 347
    {"GETHASH", SubrValues, not_implemented},  // 348
    {"REMHASH", SubrKind, not_implemented},  // 349
    {"MAKE-HASH-TABLE", SubrKind, not_implemented},  // 350
    {"CLRHASH", SubrKind, not_implemented},  // 351
    {"MAPHASH", SubrKind, not_implemented},  // 352
    {"HASH-TABLE-COUNT", SubrKind, not_implemented},  // 353
    {"COMPLEXP", SubrKind, not_implemented},  // 354
    {"COMPLEX", SubrKind, not_implemented},  // 355
    {"CONJUGATE", SubrKind, not_implemented},  // 356
    {"REALPART", SubrKind, not_implemented},  // 357
    {"IMAGPART", SubrKind, not_implemented},  // 358
    {"LOG", SubrKind, not_implemented},  // 359
    {"FLOOR", SubrValues, not_implemented},  // 360
    {"CEILING", SubrValues, not_implemented},  // 361
    {"ROUND", SubrValues, not_implemented},  // 362
    {"PHASE", SubrKind, not_implemented},  // 363
    {"LCM", SubrKind, not_implemented},  // 364
    {"MOD", SubrKind, not_implemented},  // 365
    {"RATIONALP", SubrKind, not_implemented},  // 366
    {"NUMERATOR", SubrKind, not_implemented},  // 367
    {"DENOMINATOR", SubrKind, not_implemented},  // 368
    {"RATIONAL", SubrKind, not_implemented},  // 369
    {"DEFCONSTANT", FSubrKind, lisp_defconstant},  // 370
    {"CONSTANTP", SubrKind, not_implemented},  // 371
    {"DEFPARAMETER", FSubrKind, lisp_defparameter},  // 372
    {"DEFVAR", FSubrKind, lisp_defvar},  // 373
    {"MAKUNBOUND", SubrKind, lisp_makunbound},  // 374
    {"FMAKUNBOUND", SubrKind, lisp_fmakunbound},  // 375
    {"SPECIALP", SubrKind, not_implemented},  // 376
    {"MARK-AS-SPECIAL", SubrKind, not_implemented},  // 377
    {"TOP-LEVEL-LOOP", SubrKind, lisp_top_level_loop},  // 378
    {"RESET-SYSTEM", SubrKind, lisp_reset_system},  // 379
    {"MAKE-RANDOM-STATE", SubrKind, lisp_make_random_state},  // 380
    {"SET-STACK-MARK", SubrKind, not_implemented},  // 381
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
    {"CLS", SubrKind, not_implemented},  // 412
    {"GOTO-XY", SubrKind, not_implemented},  // 413
    {"CLEOL", SubrKind, not_implemented},  // 414
    {"MODE", SubrKind, not_implemented},  // 415
    {"COLOR", SubrKind, not_implemented},  // 416
    {"MOVE", SubrKind, not_implemented},  // 417
    {"DRAW", SubrKind, not_implemented},  // 418
    {"MOVEREL", SubrKind, not_implemented},  // 419
    {"DRAWREL", SubrKind, not_implemented},  // 420
    {nullptr, 0, nullptr},
};

}  // namespace korva

namespace korva {

CellRef not_implemented() { error_no_arg("function not implemented"); }

}  // namespace korva
