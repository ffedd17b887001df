/*
 * Checks FORMAT control strings through the helpers format_nil and format_error, which take the
 * control string and the arguments as Lisp text, and through the builtin lisp_format on streams.
 * Because the arguments are read, foo arrives as the symbol FOO and nil as NIL. Directives covered
 * include padding, radix, conditionals, case conversion, iteration, indirection, tabulation and
 * argument jumps, along with their errors. The last test checks that iteration leaves the argument
 * and protect stacks as it found them, even over 1000 elements.
 */
#include <gtest/gtest.h>

#include "core/arg_stack.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "reader/printer.h"
#include "reader_world.h"
#include "streams/format.h"

namespace korva {
namespace {

using namespace testing;

// One table row: the control string, the arguments as Lisp text, and the expected output or error
// message.
struct FormatCase {
    const char* control;
    const char* args;
    const char* output;
};

TEST_F(ReaderTest, FormatDirectives) {
    // Padding for ~mincol,colinc,minpad,padA always adds minpad characters, then colinc at a time
    // until mincol is reached: "ab" with 4,3,2 gives AB plus two stars, four wide; with 7 it gives
    // 4, then 7. For ~col,colincT at column 6 with 4,3 the next stop is 7; at column 4 it is also
    // 7, and colinc 0 stays put. With ~@T, "ab" plus 3 gives column 5, then the next multiple of
    // 4, so six spaces. ~x of -1 shows 32 bits.
    const FormatCase cases[] = {
        {"~5D|", "42", "   42|"},
        {"~5,'0D", "42", "00042"},
        {"~@D", "5", "+5"},
        {"~X", "255", "ff"},
        {"~O", "8", "10"},
        {"~:D", "7", "7"},
        {"~x", "-1", "ffffffff"},
        {"~D", "foo", "FOO"},
        {"~5D|", "foo", "FOO  |"},
        {"~10A|", "abc", "ABC       |"},
        {"~10@A|", "abc", "       ABC|"},
        {"~:A", "nil", "()"},
        {"~A", "nil", "NIL"},
        {"~:S", "nil", "()"},
        {"~S", "\"x\"", "\"x\""},
        {"~A", "\"x\"", "x"},
        {"~a", "\"x\"", "x"},
        {"~4,3,2,'*A|", "ab", "AB**|"},
        {"~7,3,2,'*A|", "\"ab\"", "ab*****|"},
        {"~4,,,'*@A|", "ab", "**AB|"},
        {"~,,3A|", "ab", "AB   |"},
        {"~0%", "", ""},
        {"~%", "", "\n"},
        {"~3%", "", "\n\n\n"},
        {"~0~", "", "~"},
        {"~3~", "", "~~~"},
        {"~~", "", "~"},
        {"~2|", "", "\f\f"},
        {"a~&b", "", "a\nb"},
        {"~&b", "", "b"},
        {"a~2&b", "", "a\n\nb"},
        {"a~0&b", "", "ab"},
        {"a~\n   b", "", "ab"},
        {"a~:\n   b", "", "a   b"},
        {"a~@\n   b", "", "a\nb"},
        {"~:[no~;yes~]", "t", "yes"},
        {"~:[no~;yes~]", "nil", "no"},
        {"~[a~;b~:;c~]", "5", "c"},
        {"~[a~;b~:;c~]", "1", "b"},
        {"~[a~;b~]", "5", ""},
        {"~[a~;b~]", "-3", "a"},
        {"~1[a~;b~]", "", "b"},
        {"~@[x~A~]", "1", "x1"},
        {"~@[x~A~]y", "nil", "y"},
        {"~(HELLO World~)", "", "hello world"},
        {"~:(HELLO World~)", "", "Hello World"},
        {"~@(HELLO World~)", "", "Hello world"},
        {"~:@(hello World~)", "", "HELLO WORLD"},
        {"~:(ab1cd~)", "", "Ab1Cd"},
        {"~{~A ~}", "(1 2 3)", "1 2 3 "},
        {"~:{~A~A ~}", "((1 2) (3 4))", "12 34 "},
        {"~@{~A~}", "1 2 3", "123"},
        {"~:@{~A~A~}", "(1 2) (3 4)", "1234"},
        {"~2{~A~}", "(1 2 3)", "12"},
        {"~{x~}", "nil", ""},
        {"~{x~:}", "nil", "x"},
        {"~{~}", "\"~A-\" (1 2)", "1-2-"},
        {"~,2F", "3.14159", "3.14"},
        {"~F", "1", "1.000000"},
        {"~,1F", "1/4", "0.2"},
        {"~8,2F|", "3.14159", "    3.14|"},
        {"~8,2,'*F|", "3.14159", "****3.14|"},
        {"~,1@F", "2.0", "+2.0"},
        {"~,2E", "1234.5", "1.23e+03"},
        {"~G", "0.5", "0.5"},
        {"~F", "1e200", "1.000000e+200"},
        {"~5F|", "abc", "ABC  |"},
        {"x~]y", "", "x"},
        {"x~)y", "", "x"},
        {"~A~*~A", "1 2 3", "13"},
        {"~A~:*~A", "1", "11"},
        {"~A~A~@*~A", "1 2", "121"},
        {"~A~2@*~A", "1 2 3", "13"},
        {"~?~A", "\"<~A>\" (1 2) 3", "<1>3"},
        {"~@?~A", "\"<~A>\" 1 2", "<1>2"},
        {"~VD|", "4 7", "   7|"},
        {"~#D|", "7", "7|"},
        {"~T|", "", " |"},
        {"ab~4T|", "", "ab  |"},
        {"abcdef~4,3T|", "", "abcdef |"},
        {"abcd~4,3T|", "", "abcd   |"},
        {"abcd~4,0T|", "", "abcd|"},
        {"ab~2,4@T|", "", "ab  |"},
        {"ab~3,4@T|", "", "ab      |"},
        {"ab~,3@T|", "", "ab |"},
        {"~A", "(1 \"s\")", "(1 s)"},
        {"~S", "(1 \"s\")", "(1 \"s\")"},
        {"no directives", "", "no directives"},
        {"~A", "1 2 3", "1"},
    };
    // Among the cases, ~[ with 5 takes the ~:; default, an index out of range with no default
    // prints nothing, and -3 picks the first clause. ~{~} takes its body from the string argument,
    // and a stray ~] or ~) ends output there.
    for (const auto& c : cases) EXPECT_EQ(format_nil(c.control, c.args), c.output) << c.control << " with " << c.args;
    // V is clamped to 256.
    EXPECT_EQ(format_nil("~V,'xD|", "300 7"), std::string(255, 'x') + "7|");
}

TEST_F(ReaderTest, FormatErrors) {
    // An error quotes either the rest of the control string or the whole directive. A trailing
    // comma counts as one more prefix parameter, so "~1,2,3,4,5,6,7,A" is refused just as eight
    // numbers are, while D takes two at most and F three.
    const FormatCase cases[] = {
        {"~{~A~^~}", "(1 2)", "error: unknown format directive - \"^~}\""},
        {"abc~", "", "error: expecting a format directive - \"\""},
        {"abc~5,", "", "error: expecting a format directive - \"5,\""},
        {"~Q", "", "error: unknown format directive - \"Q\""},
        {"~A", "", "error: too few arguments"},
        {"~1,2,3D", "1", "error: too many prefix parameters in format - \"~1,2,3D\""},
        {"~1,2,3,4F", "1", "error: too many prefix parameters in format - \"~1,2,3,4F\""},
        {"~1,2*", "1", "error: too many prefix parameters in format - \"~1,2*\""},
        {"~1,2,3,4,5,6,7,8A", "1", "error: too many prefix parameters in format - \"~1,2,3,4,5,6,7,8A\""},
        {"~1,2,3,4,5,6,7,A", "1", "error: too many prefix parameters in format - \"~1,2,3,4,5,6,7,A\""},
        {"~(abc", "", "error: incomplete ~( directive - \"~(abc\""},
        {"~[abc", "0", "error: incomplete ~[ directive - \"~[abc\""},
        {"~{abc", "(1)", "error: incomplete ~{ directive - \"~{abc\""},
        {"~:[abc~]", "t", "error: missing 'true' clause - \"~:[abc~]\""},
        {"~VD", "x 1", "error: bad argument type - X"},
        {"~[a~]", "x", "error: bad argument type - X"},
        {"~{~A~}", "5", "error: bad argument type - 5"},
        {"~?", "\"~A\" 5", "error: bad argument type - 5"},
        {"~?", "5", "error: bad argument type - 5"},
        {"~2*", "1", "error: too few arguments"},
        {"~:*", "", "error: too few arguments"},
        {"~3@*", "1 2", "error: too few arguments"},
    };
    // format_error yields the message an error would print instead of the output.
    for (const auto& c : cases) EXPECT_EQ(format_error(c.control, c.args), c.output) << c.control;
    // A NIL destination with an integer control string, and an integer destination, are each
    // refused as bad arguments.
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_format, {NIL, make_integer(1)}); }),
              "error: bad argument type - 1");
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_format, {make_integer(1), make_string_from_text("")}); }),
              "error: bad argument type - 1");
    EXPECT_EQ(error_message_of([] {
                  // A stream on slot -1 has no open file, so writing to it reports "file not
                  // open".
                  Protected closed(new_file_stream(-1, 8));
                  call_builtin(lisp_format, {closed, make_string_from_text("")});
              }),
              "error: file not open");
}

TEST_F(ReaderTest, FormatToStreams) {
    Protected out(new_unnamed_stream());
    Protected control(make_string_from_text("x~Ay"));
    // Formatting to a stream returns NIL rather than a string.
    EXPECT_EQ(call_builtin(lisp_format, {out, control, make_integer(5)}), NIL);
    EXPECT_EQ(stream_text(out), "x5y");
    CellRef args[] = {make_integer(1), make_integer(2)};
    Protected two(make_string_from_text("~A+~A"));
    format_to_stream(out, two, args, 2);
    // Each check sees only the text written since the one before it.
    EXPECT_EQ(stream_text(out), "1+2");
    // Output written before an error stays written.
    Protected bad(make_string_from_text("ok~Q"));
    // Statics, because the lambda passed to error_message_of captures nothing.
    static CellRef target;
    target = out;
    static CellRef bad_control;
    bad_control = bad;
    EXPECT_EQ(error_message_of([] { call_builtin(lisp_format, {target, bad_control}); }),
              "error: unknown format directive - \"Q\"");
    // Output written before the error stays written: the text before the bad directive is kept.
    EXPECT_EQ(stream_text(out), "ok");
}

TEST_F(ReaderTest, FormatIterationLeavesStacksBalanced) {
    std::string items, sublists;
    for (int i = 0; i < 1000; ++i) {
        items += "x ";
        sublists += "(x) ";
    }
    CellRef** protect_top = protect_stack.top;
    CellRef* arg_top = arg_stack.top;
    CellRef* arg_frame = arg_stack.frame;
    // Room for the arguments of each call and a few entries more: a pass
    // that left one entry behind overflows long before the 1000th.
    protect_stack.limit = protect_stack.top + 400;
    arg_stack.limit = arg_stack.top + 64;
    std::string from_sublists = format_nil("~:{~A~}", "(" + sublists + ")");
    // The raised limit leaves room for the 1000 separate arguments that the ~@{ and ~:@{ calls
    // place on the argument stack.
    arg_stack.limit = arg_stack.top + 1100;
    std::string from_list = format_nil("~{~A~}", "(" + items + ")");
    std::string from_arguments = format_nil("~@{~A~}", items);
    std::string from_argument_sublists = format_nil("~:@{~A~}", sublists);
    // Both limits are put back before the checks, so a failing EXPECT does not leave them tight.
    restore_arg_limit();
    restore_protect_limit();
    EXPECT_EQ(from_sublists.size(), 1000u);
    EXPECT_EQ(from_list.size(), 1000u);
    EXPECT_EQ(from_arguments.size(), 1000u);
    EXPECT_EQ(from_argument_sublists.size(), 1000u);
    EXPECT_EQ(format_nil("~{~{~A~}~}|~A", "((1 2) (3)) z"), "123|Z");
    // Inside ~:{, ~:* backs up within the current sublist, so each element prints twice, and the
    // outer Z shows the outer arguments were untouched.
    EXPECT_EQ(format_nil("~:{~A~:*~A~}~A", "((1) (2)) z"), "1122Z");
    EXPECT_EQ(protect_stack.top, protect_top);
    EXPECT_EQ(arg_stack.top, arg_top);
    EXPECT_EQ(arg_stack.frame, arg_frame);
}

}  // namespace
}  // namespace korva
