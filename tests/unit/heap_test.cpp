/*
 * Checks the cell store and the vector space that hold Lisp objects, and the collector over both.
 * Small integers and characters come from shared cells, while other numbers, symbols, vectors,
 * strings and streams are built by the constructors with fixed slot layouts. Vectors and strings
 * live in blocks whose word before the first slot is a back reference to the owning cell;
 * compaction moves blocks and fixes these owners. collect_garbage marks from Protected roots,
 * sweeps unmarked cells to Free, closes the files of dead streams, and releases or keeps empty
 * vector segments. Cell segments are added when a collection leaves too few free cells. gc_stress
 * is switched off where a test needs allocation without collections.
 */
#include <gtest/gtest.h>

#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;
using HeapTest = testing::HeapTest;

TEST_F(HeapTest, SmallIntegersAndCharactersAreShared) {
    // Integers from -128 to 255 are shared; 256 and -129 are fresh cells each time.
    EXPECT_EQ(make_integer(255), make_integer(255));
    EXPECT_EQ(make_integer(-128), make_integer(-128));
    Protected first(make_integer(256));
    EXPECT_NE(first.value, make_integer(256));
    EXPECT_EQ(fixnum_value(first), 256);
    EXPECT_EQ(fixnum_value(make_integer(-129)), -129);
    EXPECT_EQ(make_character('a'), make_character('a'));
    EXPECT_EQ(character_code(make_character(200)), 200);
    EXPECT_EQ(type_byte(make_character(0)), Character);
}

TEST_F(HeapTest, CharacterCodeOutOfRange) {
    // Only codes 0 to 255 are accepted, and both ends of that range are checked.
    EXPECT_EQ(error_message_of([] { make_character(256); }), "error: character code out of range - 256");
    EXPECT_EQ(error_message_of([] { make_character(-1); }), "error: character code out of range - -1");
}

TEST_F(HeapTest, NilIsTheStaticSymbol) {
    EXPECT_EQ(type_byte(NIL), Symbol);
    EXPECT_EQ(slot(NIL, 0), NIL);
    EXPECT_EQ(symbol_flags(NIL), 3);
    CellRef name = slot(NIL, 3);
    EXPECT_STREQ(string_text(name), "NIL");
    // The word before the first slot is the back reference to the owner, which for NIL is NIL
    // itself.
    EXPECT_EQ(slots_of(NIL)[-1], NIL);
    // A collection must keep NIL's type and name intact.
    collect_garbage();
    EXPECT_STREQ(string_text(slot(NIL, 3)), "NIL");
    EXPECT_EQ(type_byte(NIL), Symbol);
}

TEST_F(HeapTest, RatiosAreNormalised) {
    struct Case {
        int32_t num, den;
        CellType type;
        int32_t want_num, want_den;
    };
    // The sign moves to the numerator and the gcd is divided out, and a denominator of 1 gives a
    // Fixnum: 6/-4 becomes -3/2, and 10/5 becomes 2.
    const Case cases[] = {
        {6, -4, Ratio, -3, 2}, {4, 2, Fixnum, 2, 1},     {0, 5, Fixnum, 0, 1},
        {-6, -4, Ratio, 3, 2}, {1, 3, Ratio, 1, 3},      {300, 1, Fixnum, 300, 1},
        {10, 5, Fixnum, 2, 1}, {-7, 7, Fixnum, -1, 1},
    };
    for (const Case& c : cases) {
        CellRef r = make_ratio(c.num, c.den);
        ASSERT_EQ(type_byte(r), c.type) << c.num << "/" << c.den;
        if (c.type == Fixnum) {
            EXPECT_EQ(fixnum_value(r), c.want_num);
        } else {
            EXPECT_EQ(ratio_numerator(r), c.want_num);
            EXPECT_EQ(ratio_denominator(r), c.want_den);
        }
    }
    // INT32_MIN / -1 is 2^31, which does not fit in 32 bits, so the result is the float
    // 2147483648.0.
    CellRef overflow = make_ratio(INT32_MIN, -1);
    ASSERT_EQ(type_byte(overflow), Flonum);
    EXPECT_EQ(flonum_value(overflow), 2147483648.0);
}

TEST_F(HeapTest, ComplexConstructors) {
    // An integer complex with a zero imaginary part collapses to the integer; a float complex with
    // 0.0 stays complex.
    EXPECT_EQ(make_integer_complex(3, 0), make_integer(3));
    CellRef c = make_integer_complex(3, 4);
    ASSERT_EQ(type_byte(c), Complex);
    EXPECT_EQ(fixnum_value(slot(c, 0)), 3);
    EXPECT_EQ(fixnum_value(slot(c, 1)), 4);
    CellRef f = make_float_complex(3.0, 0.0);
    ASSERT_EQ(type_byte(f), Complex);
    EXPECT_EQ(flonum_value(slot(f, 1)), 0.0);
    Protected half(make_ratio(1, 2));
    // Mixing a ratio with an integer gives float parts, here 0.5 and 2.0.
    CellRef mixed = make_complex_from_reals(half, make_integer(2));
    ASSERT_EQ(type_byte(mixed), Complex);
    EXPECT_EQ(flonum_value(slot(mixed, 0)), 0.5);
    EXPECT_EQ(flonum_value(slot(mixed, 1)), 2.0);
    // slot(NIL, 3) is NIL's name string, which is not a number.
    EXPECT_EQ(error_message_of([] { make_complex_from_reals(make_integer(1), slot(NIL, 3)); }),
              "error: not a number - \"NIL\"");
}

TEST_F(HeapTest, VectorLimits) {
    // 16379 slots is the largest array that fits; the two messages below mark the ranges beyond
    // it.
    CellRef big = new_array(16379);
    EXPECT_EQ(slot_count(big), 16379);
    EXPECT_EQ(slot(big, 16378), NIL);
    for (int n : {16380, 16381, 16382}) {
        // Static, so the captureless lambda can read the size.
        static int count;
        count = n;
        EXPECT_EQ(error_message_of([] { new_array(count); }), "error: insufficient vector space") << n;
    }
    for (int n : {16383, 16384, 40000, -1, -100}) {
        static int count;
        count = n;
        EXPECT_EQ(error_message_of([] { new_array(count); }), "error: array too large") << n;
    }
}

long used_words() { return vector_totals().used_words; }

TEST_F(HeapTest, StringBlockSizes) {
    struct Case {
        int length;
        long words;  // back reference included
    };
    // The counts fit one back-reference word plus length + 1 bytes rounded up to 4-byte words:
    // length 4 needs 5 bytes, which is two words, so three words in all.
    for (Case c : {Case{0, 2}, Case{3, 2}, Case{4, 3}, Case{7, 3}, Case{8, 4}}) {
        collect_garbage();  // earlier garbage must not be compacted away in between
        long before = used_words();
        Protected s(new_string(c.length));
        EXPECT_EQ(used_words() - before, c.words) << c.length;
        EXPECT_EQ(string_length(s), c.length);
    }
    CellRef text = make_string_from_text("hello");
    EXPECT_STREQ(string_text(text), "hello");
    EXPECT_EQ(string_length(text), 5);
}

TEST_F(HeapTest, LongListSurvivesCollection) {
    const int n = 100000;
    Protected list;
    // Building needs no collection at every step; the one below is the test.
    bool stress = gc_stress;
    gc_stress = false;
    for (int i = 0; i < n; ++i) list = make_cons(make_integer(i), list);
    gc_stress = stress;
    // Nested car chains too: ((((x))))
    Protected nested(make_string_from_text("x"));
    // A car chain 1000 deep checks that marking follows cars as well as cdrs.
    for (int i = 0; i < 1000; ++i) nested = make_cons(nested, NIL);
    collect_garbage();
    int expected = n - 1;
    for (CellRef p = list; p != NIL; p = cdr(p)) {
        ASSERT_EQ(type_byte(p), Cons);
        ASSERT_EQ(fixnum_value(car(p)), expected--);
    }
    EXPECT_EQ(expected, -1);
    CellRef p = nested;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(type_byte(p), Cons);
        ASSERT_EQ(cdr(p), NIL);
        p = car(p);
    }
    EXPECT_STREQ(string_text(p), "x");
}

// The sweep takes the type bytes eight at a time: runs of live cells, runs
// of dead ones and mixed groups must each come out right, and the marks of
// live cells must be cleared for the next collection.
TEST_F(HeapTest, SweepFreesEveryDeadCellAndKeepsEveryLiveOne) {
    collect_garbage();
    long free_before = heap.free_cells;
    const int n = 512;
    auto live = [](int i) { return i < 64 || (i >= 128 && i < 256 && i % 3 == 0) || (i >= 300 && i % 16 < 9); };
    Protected chain;  // the live cells, each holding its number
    bool stress = gc_stress;
    gc_stress = false;  // the cells are made side by side, as a program makes them
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        // i % 200 stays below 256, so make_integer returns a shared cell and each pass takes
        // exactly one cons; that is why the free count drops by kept alone.
        CellRef c = make_cons(make_integer(i % 200), NIL);
        if (!live(i)) continue;
        set_cdr(c, chain);
        chain = c;
        ++kept;
    }
    gc_stress = stress;
    collect_garbage();
    // Only the cells reachable through chain survive; every dead one is back among the free cells.
    EXPECT_EQ(heap.free_cells, free_before - kept);
    int i = n;
    for (CellRef p = chain; p != NIL; p = cdr(p)) {
        // chain was built in reverse, so the walk counts down from n and skips dead indices.
        while (!live(--i)) {
        }
        ASSERT_EQ(type_byte(p), Cons);
        ASSERT_EQ(fixnum_value(car(p)), i % 200);
    }
    chain = NIL;
    // With chain dropped, every cell made above is freed, and the count returns to its starting
    // value.
    collect_garbage();
    EXPECT_EQ(heap.free_cells, free_before);
}

TEST_F(HeapTest, ProtectedLocalSurvivesAndUnprotectedIsReclaimed) {
    Protected kept(make_string_from_text("kept"));
    CellRef dropped = make_string_from_text("dropped");
    CellRef dropped_vector = new_array(3);
    collect_garbage();
    EXPECT_EQ(type_byte(kept), String);
    EXPECT_STREQ(string_text(kept), "kept");
    // The collection marks both unreachable objects Free.
    EXPECT_EQ(type_byte(dropped), Free);
    EXPECT_EQ(type_byte(dropped_vector), Free);
}

TEST_F(HeapTest, GuardRestoresProtectStackOnUnwind) {
    CellRef** before = protect_stack.top;
    try {
        Protected a(make_integer(1000));
        Protected b(make_integer(2000));
        throw 1;
    } catch (int) {
    }
    // Protected destructors pop their entries as the exception leaves the block.
    EXPECT_EQ(protect_stack.top, before);
}

TEST_F(HeapTest, CompactionMovesLiveBlocksAndFixesOwners) {
    collect_garbage();
    // The 100-slot garbage block is made first, so once it is dropped the later blocks slide down
    // over it.
    Protected garbage_first(new_array(100));
    Protected live(new_array(5));
    for (int i = 0; i < 5; ++i) set_slot(live, i, make_integer(1000 + i));
    Protected text(make_string_from_text("moved string"));
    uint32_t live_ref = vector_ref(live);
    uint32_t text_ref = vector_ref(text);
    garbage_first = NIL;
    collect_garbage();
    EXPECT_LT(vector_ref(live), live_ref);
    EXPECT_LT(vector_ref(text), text_ref);
    // After the move, the back reference still names the owning cell.
    EXPECT_EQ(slots_of(live)[-1], live.value);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fixnum_value(slot(live, i)), 1000 + i);
    EXPECT_STREQ(string_text(text), "moved string");
}

TEST_F(HeapTest, EmptyVectorSegmentsReleasedWithPlentyFree) {
    collect_garbage();
    int base_segments = vector_segment_count();
    long base_bytes = heap.total_bytes;
    {
        Protected a(new_array(16000)), b(new_array(16000)), c(new_array(16000));
        EXPECT_EQ(vector_segment_count(), base_segments + 3);
        // Each 16000-slot array gets a segment of its own, costing 16001 four-byte words (the
        // slots and the back reference) plus 12 bytes.
        EXPECT_EQ(heap.total_bytes, base_bytes + 3 * (16001L * 4 + 12));
    }
    collect_garbage();
    // With plenty free after the collection, all three empty segments are released.
    EXPECT_EQ(vector_segment_count(), base_segments);
    EXPECT_EQ(heap.total_bytes, base_bytes);
}

TEST_F(HeapTest, EmptyVectorSegmentKeptWithLittleFree) {
    collect_garbage();
    // A segment of 16379 slots is filled by one array, so little free space is left once the array
    // dies.
    vector_segment_size = 16379;
    int base_segments = vector_segment_count();
    { Protected big(new_array(16379)); }
    EXPECT_EQ(vector_segment_count(), base_segments + 1);
    collect_garbage();
    ASSERT_LE(vector_totals().free_words, 2L * vector_segment_size);
    // With free words at most two segments' worth, the empty segment is kept.
    EXPECT_EQ(vector_segment_count(), base_segments + 1);
}

TEST_F(HeapTest, CellStoreGrowsWhenCollectionLeavesTooFew) {
    long segments = heap.cell_segment_count;
    Protected list;
    // Allocating 5000 more conses than are free forces at least one new cell segment.
    for (long i = 0, n = heap.free_cells + 5000; i < n; ++i) list = make_cons(NIL, list);
    EXPECT_GT(heap.cell_segment_count, segments);
    // total_cells counts the shared fixnums and characters plus 2000 per segment beyond the first
    // two.
    EXPECT_EQ(heap.total_cells, static_cast<long>(SharedFixnumCount + SharedCharacterCount) +
                                    static_cast<long>(heap.cell_segment_count - 2) * 2000);
}

TEST_F(HeapTest, CollectionLeavesEnoughFreeToPayForIt) {
    Protected list;
    for (int i = 0; i < 3000; ++i) list = make_cons(NIL, list);
    collect_or_expand();
    // After collect_or_expand, at least a quarter of all cells are free.
    EXPECT_GE(heap.free_cells * 4, heap.total_cells);
    if (!gc_stress) {
        EXPECT_GE(heap.free_cells, MinimumFreeCells);
    }
}

TEST_F(HeapTest, SymbolsStartUnboundWithTheirName) {
    CellRef marker = new_symbol("U");
    set_slot(marker, 0, marker);
    set_slot(marker, 1, marker);
    // A marker symbol whose first two slots point to itself stands as UnboundMarker for the
    // symbols made after it.
    UnboundMarker = marker;
    CellRef s = new_symbol("FOO");
    // A new symbol has slots 0 and 1 unbound, slots 2 and 4 NIL, its name in slot 3, and flags 0.
    EXPECT_EQ(slot(s, 0), UnboundMarker);
    EXPECT_EQ(slot(s, 1), UnboundMarker);
    EXPECT_EQ(slot(s, 2), NIL);
    EXPECT_STREQ(string_text(slot(s, 3)), "FOO");
    EXPECT_EQ(slot(s, 4), NIL);
    EXPECT_EQ(symbol_flags(s), 0);
}

TEST_F(HeapTest, OtherConstructors) {
    CellRef p = new_package();
    // A package has six slots, the first two being 199-slot tables.
    EXPECT_EQ(slot_count(p), 6);
    EXPECT_EQ(slot_count(slot(p, 0)), 199);
    EXPECT_EQ(slot_count(slot(p, 1)), 199);
    CellRef c = new_closure(NIL, NIL, NIL, NIL);
    EXPECT_EQ(slot_count(c), 11);
    Protected type(new_symbol("POINT"));
    CellRef s = new_struct(type, 2);
    // A struct of two fields has three slots, the first holding its type.
    EXPECT_EQ(slot_count(s), 3);
    EXPECT_EQ(slot(s, 0), type.value);
    CellRef f = new_file_stream(5, 12);
    // The file slot is stored as 16 bits and read back signed.
    EXPECT_EQ(static_cast<int16_t>(load_u16(f, payload::FileSlot)), 5);
    EXPECT_EQ(payload_of(f)[payload::StreamFlags], 12);
    CellRef subr = new_subr(33, 17);
    EXPECT_EQ(type_byte(subr), Subr);
    EXPECT_EQ(load_u16(subr, payload::SubrIndex), 17);
    EXPECT_EQ(payload_of(subr)[payload::SubrPassesValues], 1);
}

TEST_F(HeapTest, UnreachableFileStreamsHaveTheirFileClosed) {
    static std::vector<int> closed;
    closed.clear();
    // The observer records each slot the collector closes instead of closing a real file.
    collector_observers.close_file_slot = [](int slot) { closed.push_back(slot); };
    new_file_stream(7, 4);
    new_file_stream(2, 12);  // the console is never closed
    Protected kept(new_file_stream(8, 4));
    collect_garbage();
    collector_observers.close_file_slot = nullptr;
    // Only slot 7 is closed: slot 2 is skipped, and slot 8 is still reachable through kept.
    EXPECT_EQ(closed, std::vector<int>{7});
}

}  // namespace
}  // namespace korva
