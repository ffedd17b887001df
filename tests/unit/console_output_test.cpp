// The console writer off a terminal, the transcript copy, the message helpers
// and the standard stream variables.
#include <string>

#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "host/console.h"
#include "host/file_open.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "stream_test_support.h"
#include "streams/messages.h"
#include "streams/open_files.h"
#include "streams/standard_streams.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"

namespace korva {
namespace {

using testing::StreamTest;

// Collects the character codes of a stream's queue, from queue_head along the cdrs, into the text
// written to that stream so far.
std::string queue_text(CellRef stream) {
    std::string text;
    for (CellRef c = queue_head(stream); consp(c); c = cdr(c)) text += static_cast<char>(character_code(car(c)));
    return text;
}

// Saves the whole console state and forces a non-terminal, non-UTF-8 console at column 0, so the
// writer sends plain bytes to stderr; TearDown puts the saved state back.
class ConsoleOutputTest : public StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        saved_ = console;
        console.is_terminal = false;
        console.utf8 = false;
        console.column = 0;
    }
    void TearDown() override {
        console = saved_;
        StreamTest::TearDown();
    }
    ConsoleState saved_;
};

TEST_F(ConsoleOutputTest, WriterExpandsTabsAndCopiesToTheTranscript) {
    // While transcript_slot holds an open slot, console_write also copies each byte into it.
    transcript_slot = open_in_slot("dribble.txt", "w");
    ::testing::internal::CaptureStderr();
    // Tabs stop at multiples of 8: "abc" ends at column 3, so the tab gives five spaces to 8, x
    // reaches 9, the two tabs go to 16 and 24; after the newline the tab goes to 8 and z leaves
    // the column at 9.
    for (char c : std::string("abc\tx\t\ty\n\tz")) console_write(c);
    EXPECT_EQ(console.column, 9);
    console_write('\n');
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "abc     x               y\n        z\n");  // no CR off a terminal
    close_slot(transcript_slot);
    // Closing the transcript's own slot leaves transcript_slot at -1, which ends the copying.
    EXPECT_EQ(transcript_slot, -1);
    // The transcript keeps the raw tabs; only the screen gets spaces.
    EXPECT_EQ(read_file("dribble.txt"), "abc\tx\t\ty\n\tz\n");
}

// On a UTF-8 terminal the screen gets the glyph, one column each; the
// transcript keeps the byte.
TEST_F(ConsoleOutputTest, AUtf8ConsoleShowsTheCodePagesGlyphs) {
    // In both modes the five characters before the tab leave the column at 5, so the tab becomes
    // three spaces; each code therefore counts as one column even when the screen gets several
    // bytes for it.
    for (bool utf8 : {true, false}) {
        console.utf8 = utf8;
        console.column = 0;
        transcript_slot = open_in_slot("dribble.txt", "w");
        ::testing::internal::CaptureStderr();
        for (int code : {201, 205, 187, int{'x'}, 130, int{'\t'}, int{'|'}, int{'\n'}}) console_write(code);
        std::string shown = ::testing::internal::GetCapturedStderr();
        close_slot(transcript_slot);
        EXPECT_EQ(shown, utf8 ? "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97x\xc3\xa9   |\n" : "\xc9\xcd\xbbx\x82   |\n");
        EXPECT_EQ(read_file("dribble.txt"), "\xc9\xcd\xbbx\x82\t|\n");
    }
}

// Characters wait in a buffer until a newline or an explicit flush writes them.
TEST_F(ConsoleOutputTest, OutputWaitsInTheBufferUntilANewline) {
    ::testing::internal::CaptureStderr();
    for (char c : std::string("partial")) console_write(c);
    std::string before_newline = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    flush_console_output();
    std::string after_flush = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(before_newline, "");
    EXPECT_EQ(after_flush, "partial");
    ::testing::internal::CaptureStderr();
    // 300 characters overflow the buffer once: the first 256 are written when it fills, and the
    // other 44 stay until the next flush.
    for (int i = 0; i < 300; ++i) raw_console_put('x');  // a full buffer is written out
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(256, 'x'));
    ::testing::internal::CaptureStderr();
    flush_console_output();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(44, 'x'));
}

TEST_F(ConsoleOutputTest, MessagesGoToTheStreamsOfTheirVariables) {
    // Each standard-stream variable gets a fresh symbol whose slot 0 holds an unnamed stream, so
    // the helpers' output can be read back with queue_text.
    CellRef* handles[] = {&sym::standard_output, &sym::error_output, &sym::debug_io, &sym::trace_output};
    const char* names[] = {"*STANDARD-OUTPUT*", "*ERROR-OUTPUT*", "*DEBUG-IO*", "*TRACE-OUTPUT*"};
    for (int i = 0; i < 4; ++i) {
        *handles[i] = new_symbol(names[i]);
        PackageList = make_cons(*handles[i], PackageList);  // kept alive for the test
        set_slot(*handles[i], 0, new_unnamed_stream());
    }
    Protected text(make_string_from_text("hi"));
    // The expected queues show what each helper does: print writes readably and ends the line,
    // object writes readably with no newline, and fresh_line starts a new line only when the
    // column is not 0, so the second call adds nothing.
    standard_output_text("out ");
    standard_output_print(text);
    error_output_text("err");
    error_output_fresh_line();
    error_output_fresh_line();
    error_output_object(make_integer(42));
    error_output_print(sym::error_output);
    debug_io_text("dbg ");
    EXPECT_EQ(debug_io_column(), 4);
    debug_io_print(make_integer(-7));
    trace_output_text("trace ");
    trace_output_object(text);
    EXPECT_EQ(queue_text(slot(sym::standard_output, 0)), "out \"hi\"\n");
    EXPECT_EQ(queue_text(slot(sym::error_output, 0)), "err\n42*ERROR-OUTPUT*\n");
    EXPECT_EQ(queue_text(slot(sym::debug_io, 0)), "dbg -7\n");
    EXPECT_EQ(queue_text(slot(sym::trace_output, 0)), "trace \"hi\"");
    // The newline written by debug_io_print brings the column back to 0.
    EXPECT_EQ(debug_io_column(), 0);
    PackageList = NIL;
}

// Here the variables get no streams, and the helpers write to the console instead, with the same
// fresh-line and print behaviour.
TEST_F(ConsoleOutputTest, MessagesFallBackToTheConsole) {
    ::testing::internal::CaptureStderr();
    error_output_text("early");
    error_output_fresh_line();
    debug_io_print(make_integer(3));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "early\n3\n");
}

// Each pass installs the streams for one redirection state: *TERMINAL-IO* is always a readable and
// writable stream on the console slot, the error, debug and trace variables share it, and all six
// symbols are made special.
TEST_F(ConsoleOutputTest, StandardStreamsFollowRedirection) {
    CellRef* handles[] = {&sym::standard_input, &sym::standard_output, &sym::error_output,
                          &sym::terminal_io,    &sym::debug_io,        &sym::trace_output};
    for (CellRef* h : handles) {
        *h = new_symbol("S");
        PackageList = make_cons(*h, PackageList);
    }
    for (bool redirected : {false, true}) {
        console.initialised = true;
        console.stdin_redirected = console.stdout_redirected = redirected;
        install_standard_streams();
        CellRef terminal = slot(sym::terminal_io, 0);
        EXPECT_EQ(stream_slot(terminal), ConsoleSlot);
        EXPECT_EQ(stream_flags(terminal), Readable | Writable);
        for (CellRef* h : {&sym::error_output, &sym::debug_io, &sym::trace_output}) EXPECT_EQ(slot(*h, 0), terminal);
        for (CellRef* h : handles) EXPECT_EQ(symbol_flags(*h) & SpecialFlag, SpecialFlag);
        CellRef input = slot(sym::standard_input, 0), output = slot(sym::standard_output, 0);
        // Under redirection, input and output become separate one-way streams on slots 0 and 1;
        // otherwise both are the terminal stream itself.
        if (redirected) {
            EXPECT_EQ(stream_slot(input), 0);
            EXPECT_EQ(stream_flags(input), Readable);
            EXPECT_EQ(stream_slot(output), 1);
            EXPECT_EQ(stream_flags(output), Writable);
        } else {
            EXPECT_EQ(input, terminal);
            EXPECT_EQ(output, terminal);
        }
    }
    PackageList = NIL;
}

TEST_F(ConsoleOutputTest, FlushConsoleInputDropsThePendingCharacter) {
    sym::terminal_io = new_symbol("*TERMINAL-IO*");
    PackageList = make_cons(sym::terminal_io, NIL);
    set_slot(sym::terminal_io, 0, new_file_stream(ConsoleSlot, Readable | Writable));
    // The character put back by unget_char is pending until flush_console_input clears it to 0.
    unget_char(slot(sym::terminal_io, 0), 'x');
    flush_console_input();
    EXPECT_EQ(pending_char(slot(sym::terminal_io, 0)), 0);
    PackageList = NIL;
}

}  // namespace
}  // namespace korva
