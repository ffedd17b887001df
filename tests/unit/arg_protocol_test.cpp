/*
 * Tests the argument protocol that native functions use to read their arguments. Each test builds
 * a frame on the argument stack through call_with, which also points the global arg_cursor and
 * args_remaining at that frame's arguments. It then calls fetch functions that consume those
 * arguments, and checks the values, how many arguments remain and the error text captured by
 * error_message_of. The fixture creates the keyword symbols and EQL that the fetch functions reach
 * through sym::, and keeps every one of them reachable from a single protected list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;

// Keywords and EQL as the initial system would name them, rooted through a
// protected list.
class ArgProtocolTest : public testing::HeapTest {
protected:
    void SetUp() override {
        HeapTest::SetUp();
        roots_ = NIL;
        // roots_ is set to NIL before protect, so the registered root never holds a stale value.
        // Each keep then conses onto it.
        protect(&roots_);
        sym::key_test = keep(new_symbol(":TEST"));
        sym::key_test_not = keep(new_symbol(":TEST-NOT"));
        sym::key_key = keep(new_symbol(":KEY"));
        sym::key_allow_other_keys = keep(new_symbol(":ALLOW-OTHER-KEYS"));
        sym::eql = keep(new_symbol("EQL"));
        // EQL gets a subr in slot 1, and TestNotAndDefault expects the default test to be exactly
        // that cell.
        set_slot(sym::eql, 1, keep(new_subr(1, 116)));
        sym::identity = keep(new_symbol("IDENTITY"));
        foo_ = keep(new_symbol(":FOO"));
        eq_ = keep(new_symbol("EQ"));
        equal_ = keep(new_symbol("EQUAL"));
        t_ = keep(new_symbol("T"));
    }

    // Conses c onto the protected roots_ list and returns c unchanged, so an allocation can be
    // wrapped inline. From then on it stays reachable through the root.
    CellRef keep(CellRef c) {
        roots_ = make_cons(c, roots_);
        return c;
    }

    // Opens a frame with these arguments and points the cursor at them.
    void call_with(const std::vector<CellRef>& args) {
        CellRef* base = open_frame(NIL);
        for (CellRef a : args) push_arg(a);
        close_frame(base, static_cast<int>(args.size()));
        // arg_cursor and args_remaining are globals that the fetch functions read. Each call_with
        // replaces whatever the previous call left, which lets a test call it several times in a
        // row.
        arg_cursor = frame_args(base);
        args_remaining = static_cast<int>(args.size());
    }

    CellRef roots_ = NIL;
    CellRef foo_ = NIL, eq_ = NIL, equal_ = NIL, t_ = NIL;
};

TEST_F(ArgProtocolTest, CountAndTypeErrors) {
    call_with({});
    EXPECT_EQ(error_message_of([] { next_arg(); }), "error: too few arguments");
    call_with({make_integer(1), make_integer(2)});
    next_arg();
    EXPECT_EQ(error_message_of([] { check_no_more_args(); }), "error: too many arguments");
    call_with({make_integer(1)});
    EXPECT_EQ(error_message_of([] { next_cons_arg(); }), "error: bad argument type - 1");
    EXPECT_EQ(args_remaining, 1);  // a rejected argument stays unread
    // The rejected 1 is still the next argument, so a fixnum fetch reads it.
    EXPECT_EQ(fixnum_value(next_fixnum_arg()), 1);
    call_with({NIL, make_integer(5)});
    EXPECT_EQ(next_symbol_arg(), NIL);  // NIL is a symbol
    EXPECT_EQ(error_message_of([] { next_list_arg(); }), "error: bad argument type - 5");
}

// With two :TEST pairs, the first value wins and both pairs are consumed. args_remaining reaches
// 0, so check_other_keys passes.
TEST_F(ArgProtocolTest, TestGivenTwiceUsesTheFirstAndConsumesBoth) {
    call_with({sym::key_test, eq_, sym::key_test, equal_});
    CellRef function;
    bool is_test;
    take_test_arg(&function, &is_test);
    EXPECT_EQ(function, eq_);
    EXPECT_TRUE(is_test);
    EXPECT_EQ(args_remaining, 0);
    check_other_keys();
}

TEST_F(ArgProtocolTest, TestNotAndDefault) {
    CellRef function;
    bool is_test;
    call_with({sym::key_test_not, eq_});
    take_test_arg(&function, &is_test);
    EXPECT_EQ(function, eq_);
    EXPECT_FALSE(is_test);
    call_with({});
    take_test_arg(&function, &is_test);
    EXPECT_EQ(function, slot(sym::eql, 1));
    EXPECT_TRUE(is_test);
}

// Only the :TEST pair is taken. The :TEST-NOT pair stays as two unread arguments, which
// check_other_keys reports as too many.
TEST_F(ArgProtocolTest, TestNotBesideTestStaysUnread) {
    call_with({sym::key_test_not, equal_, sym::key_test, eq_});
    CellRef function;
    bool is_test;
    take_test_arg(&function, &is_test);
    EXPECT_EQ(function, eq_);
    EXPECT_EQ(args_remaining, 2);
    EXPECT_EQ(error_message_of([] { check_other_keys(); }), "error: too many arguments");
}

TEST_F(ArgProtocolTest, OtherKeys) {
    struct Case {
        std::vector<CellRef> args;
        const char* error;
    };
    // An unknown keyword is an error unless :ALLOW-OTHER-KEYS with a non-NIL value appears, either
    // before or after it. NIL as that value allows nothing.
    const Case cases[] = {
        {{foo_, make_integer(1)}, "error: too many arguments"},
        {{foo_, make_integer(1), sym::key_allow_other_keys, t_}, ""},
        {{sym::key_allow_other_keys, t_, foo_, make_integer(1)}, ""},
        {{sym::key_allow_other_keys, NIL, foo_, make_integer(1)}, "error: too many arguments"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        call_with(c.args);
        EXPECT_EQ(error_message_of([] { check_other_keys(); }), c.error);
    }
    // A lone keyword without a value is reported as too many arguments here, not as a missing
    // value.
    call_with({foo_});
    EXPECT_EQ(error_message_of([] { check_other_keys(); }), "error: too many arguments");
}

TEST_F(ArgProtocolTest, OddKeywordCount) {
    call_with({sym::key_key});
    EXPECT_EQ(error_message_of([] {
                  CellRef v;
                  take_keyword_arg(sym::key_test, &v);
              }),
              "error: keyword value missing");
}

// Trace: six arguments with :KEY EQ at positions 2–3. After take_key_arg returns EQ, four remain,
// with :FOO at [0] and :ALLOW-OTHER-KEYS at [2], so the unmatched pairs keep their order in front
// of the cursor.
TEST_F(ArgProtocolTest, MatchingPairsMoveToTheFront) {
    call_with({foo_, make_integer(1), sym::key_key, eq_, sym::key_allow_other_keys, t_});
    EXPECT_EQ(take_key_arg(), eq_);
    ASSERT_EQ(args_remaining, 4);
    EXPECT_EQ(arg_cursor[0], foo_);
    EXPECT_EQ(arg_cursor[2], sym::key_allow_other_keys);
    check_other_keys();
    EXPECT_EQ(args_remaining, 0);
    // :KEY IDENTITY comes back as NIL, the same as giving no key.
    call_with({sym::key_key, sym::identity});
    EXPECT_EQ(take_key_arg(), NIL);
    CellRef v = NIL;
    call_with({sym::key_key, eq_});
    EXPECT_EQ(error_message_of([] {
                  CellRef value;
                  take_fixnum_keyword_arg(sym::key_key, &value);
              }),
              "error: bad argument type - EQ");
    // When the key is present with a fixnum value, the call returns true and stores the value.
    call_with({sym::key_key, make_integer(7)});
    EXPECT_TRUE(take_fixnum_keyword_arg(sym::key_key, &v));
    EXPECT_EQ(fixnum_value(v), 7);
}

TEST_F(ArgProtocolTest, FramesNestAndPop) {
    CellRef* outer = open_frame(eq_);
    push_arg(make_integer(1));
    close_frame(outer, 1);
    CellRef* inner = open_frame(equal_);
    push_arg(make_integer(2));
    push_arg(make_integer(3));
    close_frame(inner, 2);
    EXPECT_EQ(arg_stack.frame, inner);
    EXPECT_EQ(frame_function(inner), equal_);
    EXPECT_EQ(frame_arg_count(inner), 2);
    pop_arg_frame();
    EXPECT_EQ(arg_stack.frame, outer);
    // Popping the inner frame moves the stack top back to where that frame began and restores the
    // outer frame.
    EXPECT_EQ(arg_stack.top, inner);
    pop_arg_frame();
    // After the outer frame is popped, the stack is back at its base, where slot 0 holds NIL.
    EXPECT_EQ(arg_stack.frame, arg_stack.base);
    EXPECT_EQ(arg_stack.base[0], NIL);
}

}  // namespace
}  // namespace korva
