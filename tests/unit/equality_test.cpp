/*
 * Checks eql and equal on numbers, strings and lists, including long and circular lists. eql
 * compares numbers by value and kind, complexes by part, and other objects by identity; equal also
 * compares strings by their characters and walks lists. The numbers helper builds fresh lists
 * whose last element can be changed to make near copies.
 */
#include <gtest/gtest.h>

#include "core/equality.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;

class EqualityTest : public testing::HeapTest {
protected:
    // A fresh list 0, 1, ..., n-1 whose last element is replaced by `last`.
    static CellRef numbers(int n, int32_t last) {
        Protected list;
        // The list is built from its end with make_cons, so it reads 0, 1, ..., n-1; for example
        // numbers(3, 9) gives (0 1 9). Protected keeps the part already built alive while
        // make_cons allocates.
        for (int i = n - 1; i >= 0; --i) list = make_cons(make_integer(i == n - 1 ? last : i), list);
        return list;
    }
};

TEST_F(EqualityTest, EqlComparesNumbersByValueAndComplexPartsByKind) {
    Protected a(make_integer(100000)), b(make_integer(100000));
    // 100000 lies outside the shared small integers, so the two cells are distinct.
    EXPECT_NE(a.value, b.value);
    EXPECT_TRUE(eql(a, b));
    Protected z(make_flonum(0.0)), nz(make_flonum(-0.0));
    EXPECT_TRUE(eql(z, nz));
    Protected r1(make_ratio(1, 2)), r2(make_ratio(1, 2));
    // Two ratios with equal parts are not eql; only the same cell is.
    EXPECT_FALSE(eql(r1, r2));
    EXPECT_TRUE(eql(r1, r1));
    Protected ic(make_integer_complex(1, 2)), ic2(make_integer_complex(1, 2)), fc(make_float_complex(1.0, 2.0));
    EXPECT_TRUE(eql(ic, ic2));
    // Equal integer complexes are eql part by part, but an integer complex never matches a float
    // one.
    EXPECT_FALSE(eql(ic, fc));
    Protected s1(make_string_from_text("abc")), s2(make_string_from_text("abc"));
    EXPECT_FALSE(eql(s1, s2));
    EXPECT_TRUE(equal(s1, s2));
    Protected upper(make_string_from_text("ABC"));
    EXPECT_FALSE(equal(s1, upper));
}

TEST_F(EqualityTest, EqualComparesLongListsToTheEnd) {
    Protected a(numbers(1000, 7)), b(numbers(1000, 7)), c(numbers(1000, 8));
    EXPECT_TRUE(equal(a, b));
    EXPECT_FALSE(equal(a, c));
    EXPECT_FALSE(equal(NIL, a));
    EXPECT_TRUE(equal(NIL, NIL));
}

TEST_F(EqualityTest, EqualOnTwoCircularListsIsAnError) {
    // Statics, because the lambda passed to error_message_of has no captures.
    static CellRef a, b;
    a = b = NIL;
    ProtectGuard guard(a, b);
    a = numbers(3, 2);
    b = numbers(3, 2);
    // cdr(cdr(a)) is the third cell, so pointing its cdr at a closes a cycle of three.
    set_cdr(cdr(cdr(a)), a);
    set_cdr(cdr(cdr(b)), b);
    EXPECT_EQ(error_message_of([] { equal(a, b); }), "error: circular list");
    // Two lists that reach the same circular tail meet an identical cdr and
    // stop there; lists that differ before going round stop at the difference.
    Protected x(make_cons(make_integer(7), a)), y(make_cons(make_integer(7), a));
    EXPECT_NE(x.value, y.value);
    EXPECT_TRUE(equal(x, y));
    Protected c(numbers(3, 9));
    set_cdr(cdr(cdr(c)), c);
    // a is (0 1 2 ...) and c is (0 1 9 ...), so they differ at the third element before either
    // goes round.
    EXPECT_FALSE(equal(a, c));
}

}  // namespace
}  // namespace korva
