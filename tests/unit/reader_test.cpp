/*
 * Checks the reader from the character tables up: case and class tables, number-token parsing, the
 * start-up readtable, then whole objects read from text through read_text and read_error. Most
 * tests use the ReaderTest fixture, which builds a heap with packages and reader symbols before
 * each test. Several tests change the readtable, case, package or suppression variables through
 * set_slot, so each test needs its own fresh world. Objects that must outlive later reads are held
 * in Protected while those reads allocate.
 */
#include <gtest/gtest.h>

#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/char_classes.h"
#include "reader/number_token.h"
#include "reader/reader.h"
#include "reader/reader_symbols.h"
#include "reader/readtable.h"
#include "reader_world.h"

namespace korva {
namespace {

using namespace testing;

// Copies the string in the symbol's slot 3 by its explicit length, so spaces, colons and escaped
// bytes survive. The tests below use it as the symbol's name.
std::string name_of(CellRef symbol) { return std::string(string_text(slot(symbol, 3)), string_length(slot(symbol, 3))); }

TEST(CharClasses, AsciiAndCodePage437Letters) {
    // The counting loop below treats bit 4 as upper case and bit 2 as a lower-case letter with a
    // partner. 'z' holds 3, so a lower-case letter also carries bit 1, and the entry at 131 has
    // that bit without bit 2.
    EXPECT_EQ(CharClassTable['A'], 4);
    EXPECT_EQ(CharClassTable['z'], 3);
    EXPECT_EQ(CaseFlipTable['a'], 'A');
    EXPECT_EQ(CaseFlipTable['Z'], 'z');
    EXPECT_EQ(CharClassTable[131], 1);  // a lower-case letter with no partner
    EXPECT_EQ(CaseFlipTable[131], 131);
    // Case flipping pairs code-page letters in both directions, 128 with 135 and 164 with 165,
    // while 155 and a digit carry no class.
    EXPECT_EQ(CaseFlipTable[128], 135);
    EXPECT_EQ(CaseFlipTable[135], 128);
    EXPECT_EQ(CaseFlipTable[164], 165);
    EXPECT_EQ(CharClassTable[165], 4);
    EXPECT_EQ(CharClassTable[155], 0);
    EXPECT_EQ(CharClassTable['1'], 0);
    int uppers = 0, partnered_lowers = 0;
    // Each upper-case entry must come back to itself after two flips. The counts require exactly
    // as many partnered lower-case letters as upper-case ones: 26 ASCII plus 8 more.
    for (int c = 0; c < 256; ++c) {
        if (CharClassTable[c] & 4) {
            ++uppers;
            EXPECT_EQ(CaseFlipTable[CaseFlipTable[c]], c) << c;
        }
        if (CharClassTable[c] & 2) ++partnered_lowers;
    }
    EXPECT_EQ(uppers, 26 + 8);
    EXPECT_EQ(partnered_lowers, 26 + 8);
}

TEST_F(HeapTest, NumberSyntax) {
    // Accepted are a trailing dot, an exponent marker with no digits or only a sign, and leading
    // zeros. A ratio needs digits on both sides of the slash and takes no exponent.
    const char* numbers[] = {"1", "-1", "+5", "1.", "1.5", ".5", "1e3", "1.5E-3", "+.5", "1e", "1/2", "-3/4", "1e+", "007"};
    for (const char* t : numbers) EXPECT_TRUE(parse_number_token(t)) << t;
    const char* others[] = {".", "+", "-", "1+", "1/2e3", "1/", "/2", "e5", "1.2.3", "--1", "1x", ""};
    for (const char* t : others) EXPECT_FALSE(parse_number_token(t)) << t;
}

TEST_F(HeapTest, NumberValues) {
    Protected x;
    // The same Protected is refilled by each call. A trailing dot still gives an integer, and 1e
    // with no exponent digits is read as 1.
    ASSERT_TRUE(parse_number_token("1.", &x.value));
    EXPECT_EQ(type_byte(x), Fixnum);
    EXPECT_EQ(fixnum_value(x), 1);
    parse_number_token("1e", &x.value);
    EXPECT_EQ(fixnum_value(x), 1);
    parse_number_token("+.5", &x.value);
    EXPECT_EQ(flonum_value(x), 0.5);
    parse_number_token("1.5E-3", &x.value);
    EXPECT_DOUBLE_EQ(flonum_value(x), 1.5e-3);
    // Ratios are reduced: 2/4 becomes 1/2, 4/2 collapses to the fixnum 2, and -6/4 becomes -3/2
    // with the sign on the numerator.
    parse_number_token("2/4", &x.value);
    EXPECT_EQ(type_byte(x), Ratio);
    EXPECT_EQ(ratio_numerator(x), 1);
    EXPECT_EQ(ratio_denominator(x), 2);
    parse_number_token("4/2", &x.value);
    EXPECT_EQ(fixnum_value(x), 2);
    parse_number_token("-6/4", &x.value);
    EXPECT_EQ(ratio_numerator(x), -3);
    // -2147483648 still fits a fixnum. 4294967296, one past the 32-bit unsigned range, comes back
    // as a flonum instead.
    parse_number_token("-2147483648", &x.value);
    EXPECT_EQ(fixnum_value(x), INT32_MIN);
    parse_number_token("4294967296", &x.value);
    EXPECT_EQ(type_byte(x), Flonum);
    EXPECT_EQ(flonum_value(x), 4294967296.0);
    // A zero denominator raises an error. The lambda writes into a local CellRef because only the
    // message is compared.
    EXPECT_EQ(error_message_of([] {
                  CellRef r;
                  parse_number_token("1/0", &r);
              }),
              "error: invalid rational number - \"1/0\"");
}

TEST_F(ReaderTest, StartupReadtable) {
    // Space and tab are white space. Letters, colons and high bytes such as 200 are constituents,
    // while 255 and 11 have no entry and read as illegal characters.
    EXPECT_EQ(readtable_entry(' '), rsym::white_space);
    EXPECT_EQ(readtable_entry('\t'), rsym::white_space);
    EXPECT_EQ(readtable_entry('a'), rsym::constituent);
    EXPECT_EQ(readtable_entry(':'), rsym::constituent);
    EXPECT_EQ(readtable_entry(200), rsym::constituent);
    EXPECT_EQ(readtable_entry(255), NIL);
    EXPECT_EQ(readtable_entry(11), NIL);
    EXPECT_EQ(readtable_entry('\\'), rsym::sescape);
    EXPECT_EQ(readtable_entry('|'), rsym::mescape);
    // Macro entries are conses of the macro kind and a subr whose SubrIndex picks the handler: 7
    // for the comment character, 5 for the open paren.
    EXPECT_EQ(car(readtable_entry('#')), rsym::nmacro);
    EXPECT_EQ(car(readtable_entry(';')), rsym::tmacro);
    EXPECT_EQ(load_u16(cdr(readtable_entry(';')), payload::SubrIndex), 7);
    EXPECT_EQ(load_u16(cdr(readtable_entry('(')), payload::SubrIndex), 5);
    // Codes outside 0..255 give NIL rather than indexing past the table.
    EXPECT_EQ(readtable_entry(-1), NIL);
    EXPECT_EQ(readtable_entry(256), NIL);
    // When the readtable variable holds an integer instead of a table, every lookup gives NIL.
    set_slot(rsym::readtable, 0, make_integer(3));
    EXPECT_EQ(readtable_entry('a'), NIL);
}

TEST_F(ReaderTest, Atoms) {
    // Unescaped letters are upcased, so foo and FOO are one symbol. Bars keep case, which makes
    // |foo| a different symbol, and a backslash escapes one character, so a\bc names AbC.
    EXPECT_EQ(fixnum_value(read_text("42")), 42);
    EXPECT_EQ(read_text("foo"), read_text("FOO"));
    EXPECT_EQ(name_of(read_text("foo")), "FOO");
    EXPECT_NE(read_text("|foo|"), read_text("FOO"));
    EXPECT_EQ(name_of(read_text("|a b|")), "a b");
    EXPECT_EQ(name_of(read_text("\\(")), "(");
    EXPECT_EQ(name_of(read_text("a\\bc")), "AbC");
    // An escaped digit makes the token a symbol, not a number.
    EXPECT_EQ(type_byte(read_text("\\1")), Symbol);
    EXPECT_EQ(read_text("nil"), NIL);
    // With nothing but white space or a comment, read_expression reports no object and read_text
    // returns UnboundMarker.
    EXPECT_EQ(read_text(""), UnboundMarker);
    EXPECT_EQ(read_text("  ; only a comment\n "), UnboundMarker);
    // A 120-character token keeps only its first 100 characters.
    std::string long_name(120, 'X');
    EXPECT_EQ(name_of(read_text(long_name)), std::string(100, 'X'));
}

TEST_F(ReaderTest, CaseModes) {
    // In invert mode a token whose letters are all lower case is upcased, one whose letters are
    // all upper case is downcased, and mixed case stays.
    set_slot(rsym::readtable_case, 0, rsym::invert);
    EXPECT_EQ(name_of(read_text("foo")), "FOO");
    EXPECT_EQ(name_of(read_text("FOO")), "foo");
    EXPECT_EQ(name_of(read_text("Foo")), "Foo");
    // The escaped x is left alone. The one unescaped letter, Y, is all upper case, so it is
    // downcased.
    EXPECT_EQ(name_of(read_text("|x|Y")), "xy");
    EXPECT_EQ(name_of(read_text("|x|Ya")), "XYa");
    set_slot(rsym::readtable_case, 0, rsym::downcase);
    EXPECT_EQ(name_of(read_text("FoO")), "foo");
    set_slot(rsym::readtable_case, 0, rsym::preserve);
    EXPECT_EQ(name_of(read_text("FoO")), "FoO");
    // An unknown mode value, here the integer 5, acts as upcase, and the flip table carries
    // code-page letters along: 0x87 (135) becomes 0x80 (128).
    set_slot(rsym::readtable_case, 0, make_integer(5));
    EXPECT_EQ(name_of(read_text("foo\x87")), "FOO\x80");
}

TEST_F(ReaderTest, PackagePrefixes) {
    // One or two colons before a name both give the keyword, whose slot 4 holds the KEYWORD
    // package.
    EXPECT_EQ(read_text(":x"), read_text("::x"));
    EXPECT_EQ(slot(read_text(":x"), 4), package_named("KEYWORD"));
    EXPECT_EQ(read_text("KEYWORD:X"), read_text(":x"));
    EXPECT_EQ(read_text("korva::quote"), rsym::quote);
    EXPECT_EQ(read_text("KORVA:QUOTE"), rsym::quote);
    // A double colon finds the symbol even though it is internal. USER is the current package, so
    // the plain read gives the same symbol.
    CellRef own = read_text("user::mine");
    EXPECT_EQ(own, read_text("mine"));
    // A single colon requires an external symbol, so both a never-seen name and the internal MINE
    // are refused.
    EXPECT_EQ(read_error("KEYWORD:NEVER-SEEN"), "error: external symbol not found - \"NEVER-SEEN\"");
    EXPECT_EQ(read_error("user:mine"), "error: external symbol not found - \"MINE\"");
    // Three colons are refused whether or not a package name precedes them. A trailing colon
    // leaves an empty name.
    EXPECT_EQ(read_error(":::x"), "error: too many :'s");
    EXPECT_EQ(read_error("user:::x"), "error: too many :'s");
    EXPECT_EQ(read_error("pkg:"), "error: zero length name after ':'");
    EXPECT_EQ(read_error(":"), "error: zero length name after ':'");
    EXPECT_EQ(read_error("nopkg:x"), "error: package not found - \"NOPKG\"");
    // With the package variable holding an integer, a plain symbol read gives NIL.
    set_slot(rsym::package, 0, make_integer(1));
    EXPECT_EQ(read_text("anything"), NIL);
}

TEST_F(ReaderTest, Lists) {
    // Each result is assigned back into the Protected x, so it stays held while later reads
    // allocate.
    Protected x(read_text("(a . b)"));
    EXPECT_EQ(car(x), read_text("a"));
    EXPECT_EQ(cdr(x), read_text("b"));
    x = read_text("(1 2 . 3)");
    EXPECT_EQ(fixnum_value(cdr(cdr(x))), 3);
    // A comment inside a list ends at the newline, and () reads as NIL.
    x = read_text("( 1 ;c\n (2) () )");
    EXPECT_EQ(fixnum_value(car(x)), 1);
    EXPECT_EQ(fixnum_value(car(car(cdr(x)))), 2);
    EXPECT_EQ(car(cdr(cdr(x))), NIL);
    EXPECT_EQ(read_text("()"), NIL);
    x = read_text("'a");
    EXPECT_EQ(car(x), rsym::quote);
    EXPECT_EQ(car(cdr(x)), read_text("a"));
    // Backquote wraps the form as (backquote ...). Inside it, ,b and ,@c become lists headed by
    // comma and comma_at.
    x = read_text("`(a ,b ,@c)");
    EXPECT_EQ(car(x), rsym::backquote);
    Protected inner(car(cdr(x)));
    EXPECT_EQ(car(car(cdr(inner))), rsym::comma);
    EXPECT_EQ(car(car(cdr(cdr(inner)))), rsym::comma_at);
    // A dot followed directly by a constituent is part of a symbol, not the dotted-pair marker.
    x = read_text("(a .b)");
    EXPECT_EQ(name_of(car(cdr(x))), ".B");
}

TEST_F(ReaderTest, ReaderErrors) {
    // Each case pairs an input with its exact message. Under #+(or) the skipped complex reads its
    // parts as NIL, so the error names NIL rather than the numbers. An octal escape takes three
    // characters after the backslash, each 0 to 7, so both \18 and \1 followed by the closing
    // quote fail.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"( . b)", "error: invalid dotted pair"},
        {"(a . b c)", "error: invalid dotted pair"},
        {"(a . )", "error: misplaced close paren"},
        {")", "error: misplaced close paren"},
        {"(a b", "error: EOF reached before expression end"},
        {"(a .", "error: EOF reached before expression end"},
        {"\"abc", "error: EOF reached before expression end"},
        {"|abc", "error: EOF reached before expression end"},
        {"a\\", "error: EOF reached before expression end"},
        {"'", "error: EOF reached before expression end"},
        {"||", "error: zero length name"},
        {"#: ", "error: zero length name"},
        {"\x0b", "error: illegal character - #\\C-K"},
        {"\xff", "error: illegal character - #\\M-Rubout"},
        {"#z", "error: illegal character after # - #\\z"},
        {"#", "error: EOF reached before expression end"},
        {"#\\tab", "error: unknown character name - \"tab\""},
        {"#c(1)", "error: bad complex number specification - (1)"},
        {"#c(1 2 3)", "error: bad complex number specification - (1 2 3)"},
        {"#c(1 . 2)", "error: bad complex number specification - (1 . 2)"},
        {"#c 5", "error: bad complex number specification - NIL"},
        {"#c(a 2)", "error: not a number - A"},
        {"#c(1 \"2\")", "error: not a number - \"2\""},
        {"#c(#c(1 2) 3)", "error: not a number - #C(1 2)"},
        {"#+(or) #c(1 2)", "error: not a number - NIL"},
        {"#+(or) #c(1)", "error: bad complex number specification - (NIL)"},
        {"\"\\18\"", "error: invalid octal digit"},
        {"\"\\1\"", "error: invalid octal digit"},
        {"1/0", "error: invalid rational number - \"1/0\""},
        {"#+(foo) x", "error: bad feature - (FOO)"},
        {"#s x", "error: expecting an open paren"},
        {"#(1 2", "error: EOF reached before expression end"},
    };
    // read_error returns the message of the error raised by the read. The input text is streamed
    // into the failure report so the failing case can be seen.
    for (const auto& c : cases) EXPECT_EQ(read_error(c.text), c.message) << c.text;
}

TEST_F(ReaderTest, Strings) {
    // \101 is octal for 65, so the middle character is A. An unknown escape such as \q stands for
    // the character itself.
    Protected s(read_text("\"a\\101b\""));
    EXPECT_EQ(std::string(string_text(s), string_length(s)), "aAb");
    s = read_text("\"\\q\"");
    EXPECT_EQ(std::string(string_text(s), string_length(s)), "q");
    // \400 is 256, which keeps only its low byte, 0. The expected string therefore needs an
    // explicit length of 7.
    s = read_text("\"\\n\\t\\f\\r\\\"\\\\\\400\"");
    EXPECT_EQ(std::string(string_text(s), string_length(s)), std::string("\n\t\f\r\"\\\0", 7));
    // A 250-character string is not cut short the way a long symbol name is.
    std::string big(250, 'x');
    s = read_text("\"" + big + "\"");
    EXPECT_EQ(std::string(string_text(s), string_length(s)), big);
}

TEST_F(ReaderTest, DispatchForms) {
    // Radix prefixes accept either case of hex digit. #o followed by white space yields 0, and
    // #xFFFFFFFF wraps to -1 in 32 bits.
    EXPECT_EQ(fixnum_value(read_text("#x1F")), 31);
    EXPECT_EQ(fixnum_value(read_text("#xff")), 255);
    EXPECT_EQ(fixnum_value(read_text("#o17")), 15);
    EXPECT_EQ(fixnum_value(read_text("#o 7")), 0);
    EXPECT_EQ(fixnum_value(read_text("#xFFFFFFFF")), -1);
    // A digit outside the radix ends the token: #b102 reads as 2 from the binary 10, and the
    // leftover 2 is read next from the same stream.
    Protected stream(string_stream("#b102"));
    Protected x;
    ASSERT_TRUE(read_expression(stream, &x.value));
    EXPECT_EQ(fixnum_value(x), 2);
    ASSERT_TRUE(read_expression(stream, &x.value));
    EXPECT_EQ(fixnum_value(x), 2);
    x = read_text("#'car");
    EXPECT_EQ(car(x), rsym::function);
    // A vector literal takes the dot as an ordinary element, giving three slots with the dot
    // symbol in the middle.
    x = read_text("#(1 . 2)");
    ASSERT_EQ(type_byte(x), Array);
    ASSERT_EQ(slot_count(x), 3);
    EXPECT_EQ(slot(x, 1), rsym::dot);
    x = read_text("#()");
    EXPECT_EQ(slot_count(x), 0);
    // #: makes an uninterned symbol: slot 4 holds no package, and it differs from the interned
    // FOO. A colon after it stays part of the name.
    x = read_text("#:foo");
    EXPECT_EQ(slot(x, 4), NIL);
    EXPECT_EQ(name_of(x), "FOO");
    EXPECT_NE(x.value, read_text("foo"));
    x = read_text("#:a:b");
    EXPECT_EQ(name_of(x), "A:B");
    // The imaginary part is slot 1. A flonum real part turns the fixnum 2 into 2.0, and a zero
    // imaginary part collapses the complex to its real part.
    x = read_text("#c(1 2)");
    ASSERT_EQ(type_byte(x), Complex);
    EXPECT_EQ(fixnum_value(slot(x, 1)), 2);
    x = read_text("#C(1.5 2)");
    EXPECT_EQ(flonum_value(slot(x, 1)), 2.0);
    EXPECT_EQ(fixnum_value(read_text("#c(3 0)")), 3);
    // Block comments nest. An unterminated one ends the input without an error, and an empty one
    // is skipped.
    EXPECT_EQ(fixnum_value(read_text("#|a #| b |# c|# 7")), 7);
    EXPECT_EQ(read_text("#| unterminated"), UnboundMarker);
    EXPECT_EQ(fixnum_value(read_text("#||# 8")), 8);
    // #. evaluates the form it reads and returns the value.
    x = read_text("#.(quote x)");
    EXPECT_EQ(x.value, read_text("x"));
    x = read_text("(#. (quote x))");  // white space: NIL is evaluated, the form read later
    EXPECT_EQ(car(x), NIL);
    EXPECT_EQ(car(car(cdr(x))), rsym::quote);
}

TEST_F(ReaderTest, Characters) {
    // M- adds 128 and C- gives the control code, so M-C-a is 1+128=129, M-a is 97+128=225 and
    // M-Rubout is 127+128=255. Names ignore case, and a delimiter or space after the backslash is
    // the character itself.
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"#\\a", 97},         {"#\\A", 65},          {"#\\space", 32},   {"#\\Space", 32},    {"#\\C-a", 1},
        {"#\\M-C-a", 129},    {"#\\M-a", 225},       {"#\\newline", 10}, {"#\\RUBOUT", 127},  {"#\\M-Rubout", 255},
        {"#\\(", 40},         {"#\\ ", 32},          {"#\\\\", 92},      {"#\\C-@", 0},       {"#\\)", 41},
    };
    for (const auto& c : cases) {
        CellRef x = read_text(c.text);
        ASSERT_EQ(type_byte(x), Character) << c.text;
        EXPECT_EQ(character_code(x), c.code) << c.text;
    }
    // A character followed by a close paren ends before it, so the list holds the character a.
    Protected x(read_text("(#\\a)"));
    EXPECT_EQ(character_code(car(x)), 'a');
}

TEST_F(ReaderTest, FeaturesAndSuppress) {
    // #+ keeps the next form only when the feature expression holds, and #- only when it fails. A
    // skipped form is read without resolving packages, so nopkg:x raises nothing.
    EXPECT_EQ(name_of(read_text("#+(or) x y")), "Y");
    EXPECT_EQ(name_of(read_text("#-(and) x y")), "Y");
    EXPECT_EQ(name_of(read_text("#+(and) x y")), "X");
    EXPECT_EQ(name_of(read_text("#+(or) nopkg:x y")), "Y");
    EXPECT_EQ(name_of(read_text("#+(not (or)) x y")), "X");
    // korva is not a feature until *FEATURES* holds it. The new list is protected while it is
    // installed.
    EXPECT_EQ(name_of(read_text("#+korva x y")), "Y");
    Protected features(make_cons(read_text("korva"), NIL));
    set_variable("*FEATURES*", features);
    EXPECT_EQ(name_of(read_text("#+korva x y")), "X");
    EXPECT_EQ(name_of(read_text("#-korva x y")), "Y");
    EXPECT_EQ(name_of(read_text("#+(or foo korva) x y")), "X");
    // With read suppression on, a token with an unknown package, a bad character name and even a
    // number all read as NIL.
    EXPECT_EQ(slot(rsym::read_suppress, 0), NIL);
    set_slot(rsym::read_suppress, 0, read_text("t"));
    EXPECT_EQ(read_text("nopkg:x"), NIL);
    EXPECT_EQ(read_text("#\\nonsense"), NIL);
    EXPECT_EQ(read_text("123"), NIL);
}

TEST_F(ReaderTest, ProgramsChangeTheReadtable) {
    // Entries are changed in the live table: the comma becomes white space, % a single escape and
    // ! an illegal character.
    CellRef table = slot(rsym::readtable, 0);
    set_slot(table, ',', rsym::white_space);
    set_slot(table, '%', rsym::sescape);
    set_slot(table, '!', NIL);
    // %( escapes the paren, so the third element is the symbol named (C.
    Protected x(read_text("(a,b %(c)"));
    EXPECT_EQ(name_of(car(cdr(x))), "B");
    EXPECT_EQ(name_of(car(cdr(cdr(x)))), "(C");
    // An illegal character is reported when an object starts with it. After ab it only ends the
    // token.
    EXPECT_EQ(read_error("!b"), "error: illegal character - #\\!");
    EXPECT_EQ(name_of(read_text("ab!")), "AB");
    // A 10-slot table covers only codes 0..9, so a has no entry and is illegal.
    Protected small(new_array(10));
    set_slot(rsym::readtable, 0, small);
    EXPECT_EQ(read_error("a"), "error: illegal character - #\\a");
}

TEST_F(ReaderTest, ReaderSurvivesCollections) {
    // 300 items, each with a string, a flonum and a vector, are read as one list, so many
    // allocations happen while the outer list is still being built. Each string and number is then
    // checked against its index.
    std::string text = "(";
    for (int i = 0; i < 300; ++i) text += "(a \"s" + std::to_string(i) + "\" 1.5 #(x " + std::to_string(i * 1000) + ")) ";
    text += ")";
    Protected x(read_text(text));
    int n = 0;
    for (CellRef p = x; consp(p); p = cdr(p), ++n) {
        CellRef item = car(p);
        CellRef s = car(cdr(item));
        EXPECT_EQ(std::string(string_text(s), string_length(s)), "s" + std::to_string(n));
        // The vector is the fourth element. Its slot 1 holds i*1000, after the symbol x in slot 0.
        CellRef v = car(cdr(cdr(cdr(item))));
        EXPECT_EQ(fixnum_value(slot(v, 1)), n * 1000);
    }
    EXPECT_EQ(n, 300);
}

}  // namespace
}  // namespace korva
