// Internals of the sequence functions and hash tables: the protected ranges
// and element cursors that keep values alive while called functions change a
// sequence, the native comparisons of EQ, EQL and EQUAL, and tables that are
// STRUCTs of type HASH-TABLE without buckets.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/arg_fetch.h"
#include "core/core_builtins.h"
#include "core/equality.h"
#include "core/initial_system.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "lists/hash_table.h"
#include "lists/sequence.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"
#include "symbols_test_support.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::call_builtin;
using testing::error_of;
using testing::HeapTest;

// Builds the text an error message prints for a hash table, the cell reference in hex after
// "#<Hash-table: #", so expected messages can be compared whole.
std::string printed_table(CellRef table) {
    char text[40];
    std::snprintf(text, sizeof text, "#<Hash-table: #%x>", table);
    return text;
}

TEST_F(HeapTest, ProtectedRangeKeepsItsCellsUntilItEnds) {
    // The stack top is recorded so the test can check that ending the range pops exactly what it
    // pushed.
    CellRef** before = protect_stack.top;
    CellRef first = NIL, last = NIL;
    {
        // The vector starts full of NIL, so every entry the range covers is a valid reference at
        // all times, including while the strings are being made.
        std::vector<CellRef> cells(1000, NIL);
        ProtectedRange guard(cells.data(), cells.size());
        for (CellRef& cell : cells) cell = make_string_from_text("kept");
        first = cells.front();
        last = cells.back();
        // The collection runs while the guard is alive; checking both the first and the last
        // string shows the guard covers the range's full length.
        collect_garbage();
        EXPECT_EQ(type_byte(first), String);
        EXPECT_STREQ(string_text(last), "kept");
    }
    // Leaving the block ends the guard, which must put the stack top back exactly where it was.
    EXPECT_EQ(protect_stack.top, before);
    // With nothing protecting them any more, the collection frees the strings, so their type bytes
    // read Free.
    collect_garbage();
    EXPECT_EQ(type_byte(first), Free);
    EXPECT_EQ(type_byte(last), Free);
}

TEST_F(HeapTest, ElementCursorKeepsTheRestOfAListCutOffItsHead) {
    Protected list;
    // Consing onto the front from 3 down builds (100000 100001 100002 100003); integers this large
    // get a cell of their own each time, as the EQ test below shows.
    for (int i = 3; i >= 0; --i) list = make_cons(make_integer(100000 + i), list);
    // The cursor starts at index 1, the element 100001.
    ElementCursor cursor(list, 1);
    CellRef second = cdr(list.value);
    // Cutting the list after its head and then dropping the head leaves the cursor as the only
    // reference to the rest, so the collection tests that the cursor alone keeps it alive.
    set_cdr(list, NIL);  // what a called function might do
    list = NIL;
    collect_garbage();
    // before(4) holds while the cursor's index is below 4: from index 1, two advances reach 100003
    // at index 3 and a third reaches 4.
    ASSERT_TRUE(cursor.before(4));
    EXPECT_EQ(cursor.tail(), second);
    EXPECT_EQ(fixnum_value(cursor.element()), 100001);
    cursor.advance();
    cursor.advance();
    EXPECT_EQ(fixnum_value(cursor.element()), 100003);
    cursor.advance();
    EXPECT_FALSE(cursor.before(4));
}

// The fixture also builds the initial system, so system symbols such as EQ, EQUAL and CAR have
// their global functions.
class SequenceSystemTest : public HeapTest {
protected:
    void SetUp() override {
        HeapTest::SetUp();
        build_initial_system();
    }
};

// native_comparison accepts either the symbol or its global function and gives the same C++
// comparison for both.
TEST_F(SequenceSystemTest, EqEqlAndEqualCompareNatively) {
    CellRef eq_symbol = intern_system_symbol("EQ"), equal_symbol = intern_system_symbol("EQUAL");
    EXPECT_EQ(native_comparison(global_function(sym::eql)), &eql);
    EXPECT_EQ(native_comparison(sym::eql), &eql);
    EXPECT_EQ(native_comparison(global_function(equal_symbol)), &equal);
    EXPECT_EQ(native_comparison(equal_symbol), &equal);
    NativeComparison eq = native_comparison(eq_symbol);
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(native_comparison(global_function(eq_symbol)), eq);
    // Two separately made 100000 cells are different cells, so EQ is false for them and true for a
    // cell with itself.
    Protected a(make_integer(100000)), b(make_integer(100000));
    EXPECT_FALSE(eq(a, b));
    EXPECT_TRUE(eq(a, a));
    // Any other function is called.
    EXPECT_EQ(native_comparison(global_function(sym::car)), nullptr);
    EXPECT_EQ(native_comparison(sym::car), nullptr);
    // Values that are not functions at all also give nullptr rather than an error.
    EXPECT_EQ(native_comparison(NIL), nullptr);
    EXPECT_EQ(native_comparison(make_integer(5)), nullptr);
    EXPECT_EQ(native_comparison(new_symbol("UNBOUND-FUNCTION")), nullptr);
}

TEST_F(SequenceSystemTest, AHashTableStructWithoutBucketsIsRefused) {
    // A HASH-TABLE struct with 0 or 1 slots still passes is_hash_table, but both GETHASH and
    // hash_put must refuse it with a bad argument type error naming the table.
    for (int slots : {0, 1}) {
        Protected table(new_struct(sym::hash_table, slots));
        EXPECT_TRUE(is_hash_table(table));
        EXPECT_EQ(error_of([&] { call_builtin(lisp_gethash, {sym::t, table}); }),
                  "error: bad argument type - " + printed_table(table));
        EXPECT_EQ(error_of([&] { hash_put(sym::t, table, sym::t); }), "error: bad argument type - " + printed_table(table));
    }
    // With two slots and EQL's global function in slot 1, a put followed by a get finds T again.
    Protected one_bucket(new_struct(sym::hash_table, 2));
    set_slot(one_bucket, 1, global_function(sym::eql));
    hash_put(sym::t, one_bucket, sym::t);
    EXPECT_EQ(call_builtin(lisp_gethash, {sym::t, one_bucket}), sym::t);
}

}  // namespace
}  // namespace korva
