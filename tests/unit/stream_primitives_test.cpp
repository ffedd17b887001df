// The character primitives on string queues, NIL and host files.
#include <string>

#include "core/protect_stack.h"
#include "host/file_open.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "stream_test_support.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"

namespace korva {
namespace {

using testing::error_message_of;
using testing::StreamTest;

// Reads until get_char returns EndOfFile; a second call on the same stream sees only what was
// added since.
std::string drain(CellRef stream) {
    std::string text;
    for (int c; (c = get_char(stream)) != EndOfFile;) text += static_cast<char>(c);
    return text;
}

void put_text(CellRef stream, const std::string& text) {
    // Each byte goes through unsigned char, so bytes above 127 reach put_char as 128 to 255 rather
    // than as negative numbers.
    for (char c : text) put_char(stream, static_cast<unsigned char>(c));
}

// Opens a host file in a free slot, in text or binary mode, and wraps it in a stream cell with the
// given direction flags; the slot must be at least FirstFileSlot because the lower slots are the
// preset standard ones.
CellRef open_stream(const std::string& name, const char* mode, int flags, bool text = true) {
    int slot = text ? open_in_slot(name, mode) : open_binary_in_slot(name, mode);
    EXPECT_GE(slot, FirstFileSlot) << name;
    return new_file_stream(slot, flags);
}

// The stream the error tests act on.
CellRef subject = NIL;

TEST_F(StreamTest, StringStreamIsAQueue) {
    // An unnamed stream is a character queue: writes go on the tail, reads come off the head, and
    // unget_char puts a character back on the head.
    Protected s(new_unnamed_stream());
    EXPECT_EQ(get_char(s), EndOfFile);
    EXPECT_EQ(peek_char(s), EndOfFile);
    put_text(s, "ab");
    // 300 is 256 + 44, so the kept byte is 44, the third character drain expects below.
    put_char(s, 300);  // only the low byte is kept
    EXPECT_EQ(peek_char(s), 'a');
    EXPECT_EQ(get_char(s), 'a');
    unget_char(s, 'z');
    EXPECT_EQ(drain(s), std::string("zb") + char(44));
    // Draining empties the queue completely, tail as well as head.
    EXPECT_EQ(queue_tail(s), NIL);
    unget_char(s, 'q');  // onto an empty queue: head and tail
    put_char(s, 'r');
    EXPECT_EQ(drain(s), "qr");
    // Ungetting EndOfFile adds nothing, so the head stays NIL.
    unget_char(s, EndOfFile);
    EXPECT_EQ(queue_head(s), NIL);
}

TEST_F(StreamTest, BadStreamWhenTheQueueHoldsANonCharacter) {
    subject = new_unnamed_stream();
    Protected s(subject);
    // The queue now holds the integer 5 instead of a character; rfind at position 0 is a prefix
    // test, since the rest of the message is the printed stream.
    set_queue_head(s, make_cons(make_integer(5), NIL));
    EXPECT_EQ(error_message_of([] { get_char(subject); }).rfind("error: bad stream - ", 0), 0u);
    EXPECT_EQ(error_message_of([] { peek_char(subject); }).rfind("error: bad stream - ", 0), 0u);
}

TEST_F(StreamTest, NilReadsEndOfFileAndCountsWrites) {
    // NIL as a stream always reads end of file; writes to NIL and to a string stream both add one
    // to output_counter per character.
    EXPECT_EQ(get_char(NIL), EndOfFile);
    EXPECT_EQ(peek_char(NIL), EndOfFile);
    output_counter = 0;
    put_text(NIL, "hello");
    EXPECT_EQ(output_counter, 5);
    Protected s(new_unnamed_stream());
    put_char(s, 'x');
    EXPECT_EQ(output_counter, 6);
}

TEST_F(StreamTest, ReadAfterWriteContinuesAfterTheWrittenBytes) {
    write_file("io.txt", "hello world");
    // In "r+" mode, writing "HE" replaces bytes 0 and 1, the read gets 'l' at index 2, and "L"
    // overwrites index 3, giving "HElLo world".
    Protected s(open_stream("io.txt", "r+", Readable | Writable));
    put_text(s, "HE");
    EXPECT_EQ(get_char(s), 'l');
    put_text(s, "L");  // after a read without a pending character: in place
    EXPECT_EQ(drain(s), "o world");
    close_slot(stream_slot(s));
    EXPECT_EQ(read_file("io.txt"), "HElLo world");
}

TEST_F(StreamTest, WriteAfterPeekStepsBackOverThePendingCharacter) {
    write_file("io.txt", "abcdef");
    Protected s(open_stream("io.txt", "r+", Readable | Writable));
    EXPECT_EQ(get_char(s), 'a');
    // After reading 'a' and peeking 'b', the host position is past 'b'; put_char steps back over
    // the pending 'b' so 'X' lands at index 1, clears the pending character to 0, and the next
    // read gets 'c'.
    EXPECT_EQ(peek_char(s), 'b');
    put_char(s, 'X');
    EXPECT_EQ(pending_char(s), 0);
    EXPECT_EQ(get_char(s), 'c');
    close_slot(stream_slot(s));
    EXPECT_EQ(read_file("io.txt"), "aXcdef");
}

TEST_F(StreamTest, OnlyOnePendingCharacter) {
    write_file("in.txt", "abc");
    Protected s(open_stream("in.txt", "r", Readable));
    // A stream holds one pending character: ungetting 'z' replaces the peeked 'a', which is lost,
    // and 'w' likewise replaces 'y'.
    EXPECT_EQ(peek_char(s), 'a');
    unget_char(s, 'z');
    EXPECT_EQ(get_char(s), 'z');
    EXPECT_EQ(get_char(s), 'b');
    unget_char(s, 'y');
    unget_char(s, 'w');
    EXPECT_EQ(drain(s), "wc");
}

TEST_F(StreamTest, ColumnCountsFromTheLastNewlineAndResetsOnSwitchToWriting) {
    write_file("io.txt", "0123456789");
    Protected s(open_stream("io.txt", "r+", Readable | Writable));
    // "ab\ncd" leaves column 2, the characters after the newline; the read and the switch back to
    // writing reset the count, so 'x' makes the column 1.
    put_text(s, "ab\ncd");
    EXPECT_EQ(stream_cell_column(s), 2);
    get_char(s);
    put_char(s, 'x');
    EXPECT_EQ(stream_cell_column(s), 1);
}

TEST_F(StreamTest, TextModeReadsCarriageReturnLineFeedAsLineFeed) {
    // Text mode turns each CR LF pair into LF and leaves a lone CR alone, so "\r\r\n" reads as
    // "\r\n". Binary mode returns the bytes unchanged, and text-mode writing keeps "\r\n" and "\n"
    // as they are.
    const std::string bytes = "a\r\nb\rc\r\r\nd\r";
    write_file("dos.txt", bytes);
    Protected text(open_stream("dos.txt", "r", Readable));
    EXPECT_EQ(drain(text), "a\nb\rc\r\nd\r");
    Protected binary(open_stream("dos.txt", "r", Readable | BinaryStream, false));
    EXPECT_EQ(drain(binary), bytes);
    Protected out(open_stream("out.txt", "w", Writable));
    put_text(out, "x\r\ny\n");
    close_slot(stream_slot(out));
    EXPECT_EQ(read_file("out.txt"), "x\r\ny\n");
}

TEST_F(StreamTest, EndOfFileIsNotFinal) {
    write_file("grow.txt", "a");
    Protected s(open_stream("grow.txt", "r", Readable));
    EXPECT_EQ(drain(s), "a");
    // After end of file, the next read asks the host again, so the byte appended through another
    // handle is read.
    std::FILE* more = std::fopen("grow.txt", "a");
    std::fputs("b", more);
    std::fclose(more);
    EXPECT_EQ(drain(s), "b");
}

TEST_F(StreamTest, AWriteTheHostRefusesFails) {
    subject = open_stream("/dev/full", "w", Writable);
    Protected s(subject);
    // The host buffers: the refusal shows when the buffer is handed over.
    EXPECT_EQ(error_message_of([] {
                  // Over a million characters are written so the host's buffer is handed to
                  // /dev/full, which refuses the write.
                  for (int i = 0; i < 1 << 20; ++i) put_char(subject, 'x');
              }),
              "error: write failed - #<Output-Stream 4:\"/dev/full\">");
    // The next write is only buffered; flushing it must fail the same way.
    put_char(s, 'y');
    EXPECT_EQ(error_message_of([] { flush_written(subject); }), "error: write failed - #<Output-Stream 4:\"/dev/full\">");
}

TEST_F(StreamTest, ClosedAndOneWayStreamsRefuse) {
    write_file("in.txt", "abc");
    subject = open_stream("in.txt", "r", Readable);
    Protected s(subject);
    EXPECT_EQ(error_message_of([] { put_char(subject, 'x'); }).rfind("error: can't write read-only file stream - ", 0), 0u);
    subject = open_stream("out.txt", "w", Writable);
    s = subject;
    EXPECT_EQ(error_message_of([] { get_char(subject); }).rfind("error: can't read write-only file stream - ", 0), 0u);
    close_slot(stream_slot(s));
    // Closing the slot and setting the stream's slot to -1 marks the stream closed, so both
    // directions then report a closed stream.
    set_stream_slot(s, -1);
    EXPECT_EQ(error_message_of([] { get_char(subject); }).rfind("error: can't read closed stream - ", 0), 0u);
    EXPECT_EQ(error_message_of([] { put_char(subject, 'x'); }).rfind("error: can't write closed stream - ", 0), 0u);
    // A pending character is handed out before the stream is looked at.
    unget_char(s, 'k');
    EXPECT_EQ(get_char(s), 'k');
    // A value that is not a stream reports bad stream with its printed form.
    EXPECT_EQ(error_message_of([] { get_char(make_integer(3)); }), "error: bad stream - 3");
}

TEST_F(StreamTest, GarbageStreamsHaveTheirFilesClosed) {
    write_file("in.txt", "abc");
    int slot = open_in_slot("in.txt", "r");
    // The stream cell is not protected, so the collection reclaims it, and reclaiming it must free
    // its slot and clear the slot's name.
    new_file_stream(slot, Readable);
    EXPECT_TRUE(slot_in_use(slot));
    collect_garbage();
    EXPECT_FALSE(slot_in_use(slot));
    EXPECT_TRUE(slot_name(slot).empty());
}

TEST_F(StreamTest, StandardSlotsArePreset) {
    EXPECT_EQ(slot_name(0), "(stdin)");
    EXPECT_EQ(slot_name(1), "(stdout)");
    EXPECT_EQ(slot_name(2), "(console)");
    // Slots below FirstFileSlot are in use from the start; every slot from there up to
    // OpenFileSlots starts free after the table is reset.
    for (int slot = 0; slot < FirstFileSlot; ++slot) EXPECT_TRUE(slot_in_use(slot));
    for (int slot = FirstFileSlot; slot < OpenFileSlots; ++slot) EXPECT_FALSE(slot_in_use(slot));
}

}  // namespace
}  // namespace korva
