// The object system's internals: loop detection in class walks, and the
// handles to the initial classes.
#include <gtest/gtest.h>

#include <string>

#include "core/initial_system.h"
#include "core/protect_stack.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "objects/class_layout.h"
#include "objects/initial_classes.h"
#include "test_support.h"

namespace korva {
namespace {

using testing::error_message_of;
using testing::HeapTest;

class ObjectsTest : public HeapTest {
protected:
    void SetUp() override {
        HeapTest::SetUp();
        build_initial_system();
    }
};

// A list of `tail` conses leading into a cycle of `cycle` conses (none: a
// proper list of `tail` conses).
CellRef list_with_cycle(int tail, int cycle) {
    Protected first_of_cycle, last;
    Protected list;
    for (int i = 0; i < cycle; ++i) {
        list = make_cons(make_integer(i), list);
        if (i == 0) last = list.value;
    }
    first_of_cycle = list.value;
    if (cycle > 0) set_cdr(last, first_of_cycle);
    for (int i = 0; i < tail; ++i) list = make_cons(make_integer(i), list);
    return list;
}

// Walks the list's cdrs through a LoopCheck whose culprit is 5, counting the
// steps; the error message, or "" when the walk ended.
std::string walk(CellRef list, long* steps) {
    *steps = 0;
    return error_message_of([&] {
        LoopCheck check(make_integer(5), list);
        for (CellRef p = list; consp(p); p = cdr(p), check.step(p)) ++*steps;
    });
}

TEST_F(ObjectsTest, LoopCheckFindsEveryLoopSoonAfterItCloses) {
    const int shapes[][2] = {{0, 1}, {1, 1}, {0, 2}, {5, 3},     {0, 64},      {10, 65},
                             {50, 7}, {7, 50}, {300, 500}, {1000, 1000}, {3, 4097}};
    for (const auto& shape : shapes) {
        int tail = shape[0], cycle = shape[1];
        Protected list(list_with_cycle(tail, cycle));
        long steps;
        EXPECT_EQ(walk(list, &steps), "error: circular list - 5") << tail << " + " << cycle;
        EXPECT_LE(steps, 2 * (tail + cycle) + cycle) << tail << " + " << cycle;
    }
}

TEST_F(ObjectsTest, LoopCheckPassesProperListsOfAnyLength) {
    for (int length : {0, 1, 2, 3, 64, 65, 4096, 20000}) {
        Protected list(list_with_cycle(length, 0));
        long steps;
        EXPECT_EQ(walk(list, &steps), "") << length;
        EXPECT_EQ(steps, length);
    }
}

TEST_F(ObjectsTest, InitialClassesAreFoundAgainFromTheirConstants) {
    CellRef the_class = class_class, the_object = object_class;
    ASSERT_TRUE(is_class(the_class));
    ASSERT_TRUE(is_class(the_object));
    EXPECT_EQ(slot(the_class, 0), the_class);
    EXPECT_EQ(slot(the_object, 0), the_class);
    EXPECT_EQ(superclass_of(the_class), the_object);
    EXPECT_EQ(superclass_of(the_object), NIL);
    class_class = object_class = NIL;
    find_initial_classes();
    EXPECT_EQ(class_class, the_class);
    EXPECT_EQ(object_class, the_object);
}

}  // namespace
}  // namespace korva
