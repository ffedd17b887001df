/*
 * Checks the printer and its builtins against the reader. Most tests read Lisp text with
 * read_text, print it with printed (with or without escapes) and compare the result with an
 * expected string. Between checks, set_slot and set_variable change the readtable case, print
 * case, level, length and number formats. Tests that change the readtable case set it back to
 * upcase where later checks need the default. same_object and expect_round_trip let the round-trip
 * test compare a reread object with its original, and file_contents reads a written file back for
 * the last test.
 */
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "core/equality.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/number_text.h"
#include "reader/outside.h"
#include "reader/printer.h"
#include "reader/reader.h"
#include "reader/reader_symbols.h"
#include "reader_world.h"
#include "host/file_open.h"
#include "streams/format.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"

namespace korva {
namespace {

using namespace testing;

// The format helpers fall back to the plain printed number when a user format is not exactly one
// conversion of the expected kind. A wrong type (%s or %g for an integer), %n, a star width, two
// conversions, no conversion or a lone % all give "7".
TEST(NumberFormats, UserFormatsAreCheckedBeforeUse) {
    EXPECT_EQ(format_integer("%lx", 255), "ff");
    EXPECT_EQ(format_integer("%x", 255), "ff");
    EXPECT_EQ(format_integer("[%05d]", 42), "[00042]");
    EXPECT_EQ(format_integer("%d%%", 5), "5%");
    EXPECT_EQ(format_integer("", 7), "7");
    EXPECT_EQ(format_integer("%s", 7), "7");
    EXPECT_EQ(format_integer("%n", 7), "7");
    EXPECT_EQ(format_integer("%d %d", 7), "7");
    EXPECT_EQ(format_integer("%*d", 7), "7");
    EXPECT_EQ(format_integer("%g", 7), "7");
    EXPECT_EQ(format_integer("no conversion", 7), "7");
    EXPECT_EQ(format_integer("%", 7), "7");
    // A char-sized conversion is accepted and wraps the value: 300 - 256 = 44.
    EXPECT_EQ(format_integer("%hhd", 300), "44");
    EXPECT_EQ(format_double("%.2f", 3.14159), "3.14");
    EXPECT_EQ(format_double("%Lg", 0.5), "0.5");
    // %ld with a double is refused, so the default 1.5 comes out; the same happens with two %g
    // conversions.
    EXPECT_EQ(format_double("%ld", 1.5), "1.5");
    EXPECT_EQ(format_double("%g %g", 1.5), "1.5");
    // A ratio format needs two %ld conversions. With only one, or with %f in second place, the
    // default numerator/denominator form 1/3 is used.
    EXPECT_EQ(format_ratio("%ld:%ld", 1, 3), "1:3");
    EXPECT_EQ(format_ratio("%ld", 1, 3), "1/3");
    EXPECT_EQ(format_ratio("%ld/%f", 1, 3), "1/3");
    // A width larger than the message buffer is not refused; the output is cut to exactly
    // MessageBufferLimit characters.
    EXPECT_EQ(format_integer("%500d", 1).size(), MessageBufferLimit);
    // format_is_safe can be asked directly with the kind of argument the format will receive;
    // flags, width and precision pass for a double.
    EXPECT_FALSE(format_is_safe("%ld", FormatArgs::OneDouble));
    EXPECT_TRUE(format_is_safe("%+08.3e", FormatArgs::OneDouble));
}

// A symbol whose bare name would read as a number, or would contain a package colon or a leading
// #, gets a single backslash, so |123| becomes \123. Names with lower case, spaces, a bar or a
// parenthesis are wrapped in bars. 2/4 is reduced to 1/2 on reading.
TEST_F(ReaderTest, PrintsAtoms) {
    struct Case {
        const char* text;
        const char* with_escapes;
        const char* without;
    } cases[] = {
        {"\"a\\\"b\"", "\"a\\\"b\"", "a\"b"},
        {"#\\a", "#\\a", "a"},
        {"#\\M-Rubout", "#\\M-Rubout", "\xff"},
        {"#\\Space", "#\\Space", " "},
        {"#\\newline", "#\\Newline", "\n"},
        {"#\\Rubout", "#\\Rubout", "\x7f"},
        {"#\\C-a", "#\\C-A", "\x01"},
        {"|a b|", "|a b|", "a b"},
        {":foo", ":FOO", ":FOO"},
        {"foo-bar", "FOO-BAR", "FOO-BAR"},
        {"|foo|", "|foo|", "foo"},
        {"|123|", "\\123", "123"},
        {"|A:B|", "A\\:B", "A:B"},
        {"|#A|", "\\#A", "#A"},
        {"|a\\|b|", "|a\\|b|", "a|b"},
        {"|A(B|", "|A(B|", "A(B"},
        {"42", "42", "42"},
        {"-7", "-7", "-7"},
        {"1.5", "1.5", "1.5"},
        {"2/4", "1/2", "1/2"},
        {"#c(1 2)", "#C(1 2)", "#C(1 2)"},
        {"#c(1.5 2)", "#C(1.5 2)", "#C(1.5 2)"},
        {"nil", "NIL", "NIL"},
        {"(1 . 2)", "(1 . 2)", "(1 . 2)"},
        {"(1 2 . 3)", "(1 2 . 3)", "(1 2 . 3)"},
        {"(a (b \"c\") #(1 #\\x))", "(A (B \"c\") #(1 #\\x))", "(A (B c) #(1 x))"},
        {"#()", "#()", "#()"},
        {"\"\\n\\t\\f\\r\\001\\177\\377\"", "\"\\n\\t\\f\\r\\001\\177\\377\"", "\n\t\f\r\x01\x7f\xff"},
        {"korva::quote", "QUOTE", "QUOTE"},
    };
    // Each case is printed twice. With escapes the text must read back. Without escapes, strings
    // and characters lose their quoting and symbols lose their bars.
    for (const auto& c : cases) {
        Protected x(read_text(c.text));
        EXPECT_EQ(printed(x, true), c.with_escapes) << c.text;
        EXPECT_EQ(printed(x, false), c.without) << c.text;
    }
    // NUL is checked outside the table because its expected text, as a C string, would be empty.
    // Printed without escapes it must be a one-byte string holding 0.
    Protected nul(read_text("#\\C-@"));
    EXPECT_EQ(printed(nul, true), "#\\C-@");
    EXPECT_EQ(printed(nul, false), std::string(1, '\0'));
}

TEST_F(ReaderTest, PrintsPackagePrefixes) {
    // A symbol from new_symbol has no home package, so the escaped form marks it with #: and the
    // plain form is the bare name.
    Protected gensym(new_symbol("G12"));
    EXPECT_EQ(printed(gensym, true), "#:G12");
    EXPECT_EQ(printed(gensym, false), "G12");
    // A keyword prints with a leading colon and no package name.
    Protected other(outside::intern_symbol("SECRET", package_named("KEYWORD")));
    EXPECT_EQ(printed(other), ":SECRET");
    // A symbol of USER seen from KORVA needs its package and "::".
    Protected own(read_text("mine"));
    // With KORVA as the current package, USER symbols get the prefix both with and without
    // escapes. Once NIL is stored again, the name prints bare.
    set_slot(rsym::package, 0, package_named("KORVA"));
    EXPECT_EQ(printed(own, true), "USER::MINE");
    EXPECT_EQ(printed(own, false), "USER::MINE");
    set_slot(rsym::package, 0, NIL);
    EXPECT_EQ(printed(own, true), "MINE");
}

TEST_F(ReaderTest, PrintCaseTable) {
    Protected foo(read_text("foo-bar"));
    Protected lower(read_text("|foo|"));
    Protected mixed(read_text("|Foo|"));
    struct Case {
        CellRef readtable_case, print_case;
        const char *upper, *lower, *mixed;
    } cases[] = {
        {rsym::upcase, rsym::upcase, "FOO-BAR", "|foo|", "|Foo|"},
        {rsym::upcase, rsym::downcase, "foo-bar", "|foo|", "|Foo|"},
        {rsym::upcase, rsym::capitalize, "Foo-Bar", "|foo|", "|Foo|"},
        {rsym::downcase, rsym::upcase, "|FOO-BAR|", "FOO", "|Foo|"},
        {rsym::downcase, rsym::downcase, "|FOO-BAR|", "foo", "|Foo|"},
        {rsym::downcase, rsym::capitalize, "|FOO-BAR|", "Foo", "|Foo|"},
        {rsym::preserve, rsym::upcase, "FOO-BAR", "foo", "Foo"},
        {rsym::preserve, rsym::capitalize, "FOO-BAR", "foo", "Foo"},
        {rsym::invert, rsym::upcase, "foo-bar", "FOO", "Foo"},
    };
    // Each row sets the readtable case and the print case together. A name is barred when reading
    // its printed text in that mode would not give the same name. Under downcase, for example,
    // FOO-BAR would read as foo-bar, so it prints as |FOO-BAR|. Under preserve the print case is
    // not applied.
    for (const auto& c : cases) {
        set_slot(rsym::readtable_case, 0, c.readtable_case);
        set_slot(rsym::print_case, 0, c.print_case);
        EXPECT_EQ(printed(foo), c.upper);
        EXPECT_EQ(printed(lower), c.lower);
        EXPECT_EQ(printed(mixed), c.mixed);
    }
    set_slot(rsym::readtable_case, 0, rsym::upcase);
    set_slot(rsym::print_case, 0, rsym::capitalize);
    // With escapes off no bars are written. A name that is not all upper case is only lowered
    // under capitalize: |ab1cd-eF| prints as ab1cd-ef.
    Protected s(read_text("|ab1cd-eF|"));
    EXPECT_EQ(printed(s, false), "ab1cd-ef");
    Protected t(read_text("ab1cd-ef"));
    // A letter after a digit starts a new capital, so AB1CD-EF prints as Ab1Cd-Ef.
    EXPECT_EQ(printed(t, false), "Ab1Cd-Ef");
}

TEST_F(ReaderTest, PrintLimits) {
    Protected x(read_text("(1 (2 (3)) #(4 5))"));
    // Level 0 turns any list or vector into # but leaves atoms alone. Level 1 prints the top list
    // and replaces each nested list or vector with #.
    set_variable("*PRINT-LEVEL*", make_integer(0));
    EXPECT_EQ(printed(x), "#");
    EXPECT_EQ(printed(make_integer(5)), "5");
    set_variable("*PRINT-LEVEL*", make_integer(1));
    EXPECT_EQ(printed(x), "(1 # #)");
    set_variable("*PRINT-LEVEL*", make_integer(2));
    EXPECT_EQ(printed(x), "(1 (2 #) #(4 5))");
    set_variable("*PRINT-LEVEL*", NIL);
    // Length 2 keeps two elements and writes "... " before the closing parenthesis. A list of
    // exactly two elements is untouched, and length 0 leaves only (... ).
    set_variable("*PRINT-LENGTH*", make_integer(2));
    Protected y(read_text("(1 2 3)"));
    EXPECT_EQ(printed(y), "(1 2 ... )");
    y = read_text("#(1 2 3)");
    EXPECT_EQ(printed(y), "#(1 2 ... )");
    y = read_text("(1 2)");
    EXPECT_EQ(printed(y), "(1 2)");
    set_variable("*PRINT-LENGTH*", make_integer(0));
    EXPECT_EQ(printed(y), "(... )");
}

TEST_F(ReaderTest, FlatSizeMayStopAtItsCap) {
    std::string text = "(";
    for (int i = 0; i < 1000; ++i) text += "(" + std::to_string(i) + ") ";
    text += "#(\"" + std::string(100, 'x') + "\"))";
    Protected long_list(read_text(text));
    int full = static_cast<int>(text.size());
    // The text is already written the way the printer writes it, so its length is the exact
    // uncapped flat size.
    EXPECT_EQ(flat_size(long_list, true), full);
    // With a cap of 40 the measurement stops and returns the cap itself. This also holds when a
    // long string inside a vector crosses the cap.
    EXPECT_EQ(flat_size(long_list, true, 40), 40);
    Protected vector(read_text("#(\"" + std::string(100, 'x') + "\")"));
    EXPECT_EQ(flat_size(vector, true, 40), 40);
    // Without escapes the string's quotes are not counted: 2 for #( plus 100 plus 1 for ) gives
    // 103.
    EXPECT_EQ(flat_size(vector, false), 103);
    Protected short_list(read_text("(a (b) \"c\")"));
    // (a (b) "c") is 11 characters, under the cap, so the true size comes back.
    EXPECT_EQ(flat_size(short_list, true, 40), 11);
    // The cap ends with the measurement: later prints are whole.
    EXPECT_EQ(flat_size(long_list, true), full);
    EXPECT_EQ(printed(long_list).size(), static_cast<size_t>(full));
}

TEST_F(ReaderTest, UserNumberFormats) {
    set_variable("*INTEGER-FORMAT*", make_string_from_text("%lx"));
    EXPECT_EQ(printed(make_integer(255), false), "ff");
    // A format of 97 spaces plus %x is used, but 98 spaces plus %lx is refused and the default
    // decimal 255 is printed instead.
    set_variable("*INTEGER-FORMAT*", make_string_from_text(std::string(97, ' ') + "%x"));
    EXPECT_EQ(printed(make_integer(255), false), std::string(97, ' ') + "ff");
    set_variable("*INTEGER-FORMAT*", make_string_from_text(std::string(98, ' ') + "%lx"));
    EXPECT_EQ(printed(make_integer(255), false), "255");
    // %s%s%n is refused as well, again giving the default 255.
    set_variable("*INTEGER-FORMAT*", make_string_from_text("%s%s%n"));
    EXPECT_EQ(printed(make_integer(255), false), "255");
    set_variable("*FLOAT-FORMAT*", make_string_from_text("%.3f"));
    EXPECT_EQ(printed(make_flonum(0.5)), "0.500");
    set_variable("*RATIO-FORMAT*", make_string_from_text("%ld over %ld"));
    Protected r(make_ratio(1, 3));
    EXPECT_EQ(printed(r), "1 over 3");
    // Both parts of an integer complex go through *INTEGER-FORMAT*, so each part appears as <n>.
    set_variable("*INTEGER-FORMAT*", make_string_from_text("<%ld>"));
    Protected c(make_integer_complex(1, 2));
    EXPECT_EQ(printed(c), "#C(<1> <2>)");
}

TEST_F(ReaderTest, PrintsOtherTypes) {
    // The second argument combines direction flags: 4 is input, 8 is output, and both together
    // give IO. The number printed is the slot plus one, the name comes from the slot, and slot -1
    // prints as closed.
    Protected s(new_file_stream(2, 4 | 8));
    EXPECT_EQ(printed(s), "#<IO-Stream 3:\"(console)\">");
    s = new_file_stream(0, 4);
    EXPECT_EQ(printed(s), "#<Input-Stream 1:\"(stdin)\">");
    s = new_file_stream(1, 8);
    EXPECT_EQ(printed(s), "#<Output-Stream 2:\"(stdout)\">");
    s = new_file_stream(-1, 8);
    EXPECT_EQ(printed(s), "#<Closed-Stream>");
    char buffer[64];
    s = new_unnamed_stream();
    // Objects with no readable form print their cell value in hex, so the expected text is built
    // at run time from s.value.
    std::snprintf(buffer, sizeof buffer, "#<Unnamed-Stream: #%lx>", static_cast<unsigned long>(s.value));
    EXPECT_EQ(printed(s), buffer);
    s = new_subr(Subr, 3);
    std::snprintf(buffer, sizeof buffer, "#<Subr: #%lx>", static_cast<unsigned long>(s.value));
    EXPECT_EQ(printed(s), buffer);
    s = new_subr(FSubr, 3);
    std::snprintf(buffer, sizeof buffer, "#<FSubr: #%lx>", static_cast<unsigned long>(s.value));
    EXPECT_EQ(printed(s), buffer);
    // A closure shows its name after a dash when it has one, and no dash when the name is NIL.
    s = new_closure(read_text("f"), NIL, NIL, NIL);
    std::snprintf(buffer, sizeof buffer, "#<Closure-F: #%lx>", static_cast<unsigned long>(s.value));
    EXPECT_EQ(printed(s), buffer);
    s = new_closure(NIL, NIL, NIL, NIL);
    std::snprintf(buffer, sizeof buffer, "#<Closure: #%lx>", static_cast<unsigned long>(s.value));
    EXPECT_EQ(printed(s), buffer);
    s = new_struct(rsym::hash_table, 3);
    std::snprintf(buffer, sizeof buffer, "#<Hash-table: #%lx>", static_cast<unsigned long>(s.value));
    EXPECT_EQ(printed(s), buffer);
    EXPECT_EQ(printed(package_named("USER")), "#<Package USER>");
    s = new_package();
    std::snprintf(buffer, sizeof buffer, "#<Package ???: #%lx>", static_cast<unsigned long>(s.value));
    EXPECT_EQ(printed(s), buffer);
    EXPECT_EQ(printed(UnboundMarker), "#<Unbound>");
}

TEST_F(ReaderTest, PrintBuiltins) {
    Protected out(new_unnamed_stream());
    Protected s(make_string_from_text("a\"b"));
    call_builtin(lisp_prin1, {s, out});
    call_builtin(lisp_princ, {s, out});
    call_builtin(lisp_print, {make_integer(7), out});
    // PRIN1 quotes and escapes, PRINC writes the raw characters, and PRINT writes a newline after
    // its value.
    EXPECT_EQ(stream_text(out), "\"a\\\"b\"a\"b7\n");
    // FRESH-LINE at column 0, right after PRINT's newline, writes nothing and returns NIL. At
    // column 1 it writes a newline and returns T.
    EXPECT_EQ(call_builtin(lisp_fresh_line, {out}), NIL);
    call_builtin(lisp_princ, {make_integer(1), out});
    EXPECT_EQ(stream_column(out), 1);
    EXPECT_EQ(call_builtin(lisp_fresh_line, {out}), sym::t);
    EXPECT_EQ(stream_column(out), 0);
    call_builtin(lisp_terpri, {out});
    // The expected text starts after the previous check, so each stream_text call gives only what
    // was written since the last call.
    EXPECT_EQ(stream_text(out), "1\n\n");
    Protected abc(make_string_from_text("abc"));
    // FLATSIZE counts the quotes that escaped printing adds, so abc measures 5; FLATC counts the
    // plain form, so abc measures 3.
    EXPECT_EQ(fixnum_value(call_builtin(lisp_flatsize, {abc})), 5);
    EXPECT_EQ(fixnum_value(call_builtin(lisp_flatc, {abc})), 3);
    set_variable("*PRINT-LENGTH*", make_integer(1));
    Protected list(read_text("(1 2 3)"));
    EXPECT_EQ(fixnum_value(call_builtin(lisp_flatsize, {list})), 8);  // (1 ... )
    // Argument counts are checked before any output is written. PRIN1's second argument must be a
    // stream, and a closed stream fails when it is written to.
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_prin1, {}); }), "error: too few arguments");
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_flatc, {NIL, NIL}); }), "error: too many arguments");
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_prin1, {NIL, NIL, NIL}); }), "error: too many arguments");
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_prin1, {NIL, make_integer(3)}); }),
              "error: bad argument type - 3");
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_terpri, {new_file_stream(-1, 8)}); }), "error: file not open");
}

TEST_F(ReaderTest, ReadBuiltin) {
    Protected in(string_stream("(a b) 5"));
    Protected x(call_builtin(lisp_read, {in}));
    EXPECT_EQ(printed(x), "(A B)");
    // Up to four arguments are accepted. When the stream is exhausted, the third argument (9) is
    // returned instead of an error; with one argument, end of file is an error.
    EXPECT_EQ(fixnum_value(call_builtin(lisp_read, {in, NIL, NIL, NIL})), 5);
    EXPECT_EQ(call_builtin(lisp_read, {in, NIL, make_integer(9)}), make_integer(9));
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_read, {string_stream("")}); }), "error: end of file on read");
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_read, {new_file_stream(-1, 4)}); }), "error: file not open");
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_read, {make_integer(1)}); }), "error: bad argument type - 1");
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_read, {NIL, NIL, NIL, NIL, NIL}); }),
              "error: too many arguments");
}

// EQUAL, also inside vectors, whose elements EQUAL does not look at. Two
// ratios read from the same text are two cells, which EQUAL tells apart, so
// they compare by their parts.
bool same_object(CellRef a, CellRef b) {
    if (type_byte(a) != type_byte(b)) return false;
    switch (type_byte(a)) {
        case Cons: return same_object(car(a), car(b)) && same_object(cdr(a), cdr(b));
        // Slot counts are compared first, so the loop never indexes b past its end.
        case Array:
            if (slot_count(a) != slot_count(b)) return false;
            for (int i = 0; i < slot_count(a); ++i)
                if (!same_object(slot(a, i), slot(b, i))) return false;
            return true;
        case Ratio: return ratio_numerator(a) == ratio_numerator(b) && ratio_denominator(a) == ratio_denominator(b);
        default: return equal(a, b);
    }
}

// What PRIN1 writes reads back as the same object, and prints the same again.
void expect_round_trip(const std::string& text) {
    Protected original(read_text(text));
    std::string out = printed(original, true);
    // The text is read again under the readtable case the caller set, so each call checks that
    // mode.
    Protected again(read_text(out));
    EXPECT_TRUE(same_object(original, again)) << text << " printed as " << out;
    EXPECT_EQ(printed(again, true), out) << text;
}

TEST_F(ReaderTest, RoundTrip) {
    const char* texts[] = {
        "foo", "|foo|", "|Foo|", "|a b|", "|a\\|b|", "|a\\\\b|", "|123|", "|1.5|", "|#x|", "|A:B|", "\\(", "|;|",
        "|\"|", "|'|", "|.|", "|+|", "|1e|", ":key", "|:x|", "|\xe9t\xe9|", "\x82T\x90",
        "\"\"", "\"a\\\"b\\\\c\"", "\"\\n\\t\\f\\r\\000\\037\\177\\200\\377\"",
        "0", "-1", "2147483647", "-2147483648", "1/3", "-7/2", "1.5", "-0.25", "1e+30", "#c(1 2)", "#c(1.5 -2.5)",
        "(a (b (c . d)) #(1 \"x\" (y)) . e)", "#(#() (()) #\\a)", "(quote x)", "nil",
        "(1/3 #(-7/2 \"s\" (|a b| #(:k 1.5 #c(1 2)))) #\\Space)", "#((1 . 2) #(#(\"\\\"\")) foo)",
    };
    // Every text is tried under each of the four readtable cases. In every mode the printer must
    // choose bars and letter case so that reading in that same mode gives back the same name.
    for (CellRef mode : {rsym::upcase, rsym::downcase, rsym::preserve, rsym::invert}) {
        set_slot(rsym::readtable_case, 0, mode);
        for (const char* t : texts) expect_round_trip(t);
    }
    set_slot(rsym::readtable_case, 0, rsym::upcase);
    // Every character code from 0 to 255 must print as text that reads back to the same character.
    // A one-character string holding that code must keep its text through printing and reading.
    for (int code = 0; code < 256; ++code) {
        Protected c(make_character(code));
        std::string out = printed(c, true);
        EXPECT_EQ(read_text(out), c.value) << code << " printed as " << out;
        Protected s(make_string_from_text(std::string(1, static_cast<char>(code))));
        Protected back(read_text(printed(s, true)));
        EXPECT_EQ(text_of(back), text_of(s)) << code;
    }
}

}  // namespace
}  // namespace korva

namespace korva {
namespace {

using namespace testing;

// Reads the whole file in 256-byte blocks; a file that cannot be opened gives an empty string.
std::string file_contents(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

TEST_F(ReaderTest, PrintAndFormatToAFileStream) {
    // A private file: the normal and the stress run of this test run at once.
    std::string path = ::testing::TempDir() + "korva_print_XXXXXX";
    // mkstemp fills in the XXXXXX of path in place and creates the file. Only the name is kept;
    // the descriptor is closed and the file is reopened through open_in_slot.
    int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    close(fd);
    int file_slot = open_in_slot(path, "w");
    ASSERT_GE(file_slot, 0);
    Protected out(new_file_stream(file_slot, Writable));
    Protected x(read_text("(a \"b\")"));
    call_builtin(lisp_prin1, {x, out});
    // (A "b") is 7 characters on one line, so the column is 7.
    EXPECT_EQ(stream_column(out), 7);
    // ~& starts a new line because the column is not 0, and ~A writes 5. ~10T pads to column 10
    // with nine spaces, then | is written and ~% ends the line. The second ~& writes nothing at
    // column 0, and x leaves the column at 1.
    Protected control(make_string_from_text("~&~A~10T|~%~&x"));
    call_builtin(lisp_format, {out, control, make_integer(5)});
    EXPECT_EQ(stream_column(out), 1);
    // The slot is closed before the contents are checked, so everything written is expected to be
    // in the file.
    close_slot(file_slot);
    EXPECT_EQ(file_contents(path), "(A \"b\")\n5         |\nx");
    std::remove(path.c_str());
}

}  // namespace
}  // namespace korva
