// The heap verifier finds each kind of damage a missed protection or a stray
// write leaves behind, and finds nothing in a sound heap.
#include <gtest/gtest.h>

#include <functional>

#include "core/protect_stack.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/heap_verifier.h"
#include "heap/vector_space.h"
#include "test_support.h"

namespace korva {
namespace {

using HeapTest = testing::HeapTest;

// A small live world: a list holding a string, a vector, a ratio and a
// symbol, kept by one protected root.
struct World {
    // The accessors below walk the list from this root, so their order (string, vector, ratio,
    // symbol) must match the order build conses the elements on.
    Protected root;
    CellRef list_cell() const { return root.value; }
    CellRef string() const { return car(root.value); }
    CellRef vector() const { return car(cdr(root.value)); }
    CellRef ratio() const { return car(cdr(cdr(root.value))); }
    CellRef symbol() const { return car(cdr(cdr(cdr(root.value)))); }
};

// The list is built back to front, so the string made last ends up first. Each new cons goes
// straight into the protected root so the partial list stays reachable while the next allocation
// runs. The vector is held in its own Protected while the string for its slot 1 is made, and is
// consed on only after that.
void build(World& w) {
    w.root = make_cons(new_symbol("S"), NIL);
    w.root = make_cons(make_ratio(1, 3), w.root);
    Protected v(new_array(3));
    set_slot(v, 1, make_string_from_text("inside"));
    w.root = make_cons(v, w.root);
    w.root = make_cons(make_string_from_text("abc"), w.root);
}

// A cell that the next collection frees: allocated and dropped.
CellRef freed_cell() {
    // c is kept by no root, so the collection frees it and the returned reference names a free
    // cell.
    CellRef c = make_cons(NIL, NIL);
    collect_garbage();
    return c;
}

TEST_F(HeapTest, ASoundHeapVerifies) {
    World w;
    build(w);
    // None of these strings is kept, so the collection reclaims all of them and the verifier sees
    // a heap after that collection.
    for (int i = 0; i < 1000; ++i) make_string_from_text("garbage to compact away");
    collect_garbage();
    EXPECT_EQ(verify_heap(), "");
    // The live vector must still refer to a data block after the collection.
    EXPECT_EQ(vector_ref(w.vector()) != 0, true);
}

// Each case starts from a fresh heap, damages it one way, and expects the verifier's report to
// contain the given phrase.
TEST_F(HeapTest, TheVerifierFindsEachKindOfDamage) {
    struct Case {
        const char* name;
        std::function<void(World&)> damage;
        const char* expected;
    };
    const Case cases[] = {
        {"car of a freed cell", [](World& w) { set_car(cdr(w.list_cell()), freed_cell()); }, "car refers to free cell"},
        {"slot outside the store", [](World& w) { set_slot(w.vector(), 0, cell_store_end() + 5); }, "outside the cell store"},
        {"back reference overwritten", [](World& w) { slots_of(w.vector())[-1] = w.list_cell(); },
         "back reference names another cell"},
        {"block past the segment's end", [](World& w) { set_vector_ref(w.vector(), vector_ref(w.vector()) + 16000); },
         "outside the used part"},
        {"string terminator overwritten",
         [](World& w) { string_text(w.string())[string_length(w.string())] = 'x'; }, "string not terminated"},
        {"ratio not normalised", [](World& w) { store_u32(w.ratio(), payload::Denominator, 1); },
         "ratio not normalised"},
        {"symbol slot count", [](World& w) { store_u16(w.symbol(), payload::Count, 4); }, "symbol without 5 slots"},
        {"mark bit left set", [](World& w) { cell_types[w.list_cell()] |= MarkBit; }, "invalid type byte"},
        {"shared fixnum changed", [](World&) { store_u32(shared_fixnum(7), 0, 8); }, "shared fixnum changed"},
        {"free cell off the free list", [](World& w) { cell_types[cdr(w.list_cell())] = Free; },
         "free cells outside the free list"},
        {"root holding a freed cell",
         [](World& w) {
             // freed_cell collects, but the world survives it through its protected root.
             CellRef dead = freed_cell();
             set_car(w.list_cell(), w.string());  // keep the world whole
             // The freed cell is written into an entry reached through the protect stack, so the
             // verifier meets it through a root and not through a cell.
             protect_stack.top[-1][0] = dead;
         },
         "a protected variable refers to free cell"},
    };
    for (const Case& c : cases) {
        // A fresh heap for every case, so no earlier damage carries over.
        initialise_memory();
        World w;
        build(w);
        collect_garbage();
        // The heap must verify before the damage, so any finding afterwards comes from the damage
        // alone.
        ASSERT_EQ(verify_heap(), "") << c.name;
        c.damage(w);
        std::string report = verify_heap();
        // The report may hold more than one finding; only the expected phrase has to be in it.
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.name << ": " << report;
        initialise_memory();  // the damaged heap must not meet the next collection
    }
}

TEST_F(HeapTest, StressModeVerifiesAfterEveryCollection) {
    // The statement runs in a child process: the variable is set there, the verifier reads it, and
    // the collection that meets the dangling car must end the child with the heading line followed
    // by the finding.
    ASSERT_DEATH(
        {
            setenv("KORVA_VERIFY_HEAP", "1", 1);
            configure_heap_verification();
            Protected list(make_cons(NIL, NIL));
            set_car(list, freed_cell());
            collect_garbage();
        },
        "heap verifier: the heap is inconsistent\n.*car refers to free cell");
}

}  // namespace
}  // namespace korva
