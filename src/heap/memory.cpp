/*
 * Creates and swaps heaps and resets every global that refers into one. initialise_memory reserves
 * the cell store and stacks, blanks NIL, resets both stores, builds the shared fixnum and
 * character tables as the first two cell segments, clears heap references and finally creates NIL.
 * new_heap_parts builds a second heap's parts and swaps them in only long enough to build their
 * shared tables.
 */
#include "heap/memory.h"

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"

namespace korva {

namespace {

void allocate_shared_tables() {
    CellSegment fixnums, characters;
    if (!allocate_cell_segment(SharedFixnumCount, &fixnums)) fatal_error("insufficient memory");
    for (int i = 0; i < SharedFixnumCount; ++i) {
        cell_types[fixnums.first + i] = Fixnum;
        store_u32(fixnums.first + i, 0, static_cast<uint32_t>(SharedFixnumLow + i));
    }
    if (!allocate_cell_segment(SharedCharacterCount, &characters)) fatal_error("insufficient memory");
    for (int i = 0; i < SharedCharacterCount; ++i) {
        cell_types[characters.first + i] = Character;
        store_u16(characters.first + i, 0, static_cast<uint16_t>(i));
    }
}

// NIL is a symbol whose cell is the static cell 0, outside every segment.
void create_nil() {
    // A symbol is built normally and its type and payload are copied into cell 0; slot 0 is set to
    // NIL itself, and the block's back reference is redirected to cell 0 so the verifier's owner
    // check holds.
    CellRef temporary = new_symbol("NIL");
    cell_types[NIL] = cell_types[temporary];
    std::memcpy(payload_of(NIL), payload_of(temporary), 8);
    set_slot(NIL, 0, NIL);
    set_symbol_flags(NIL, SpecialFlag | ConstantFlag);
    cell_types[temporary] = Free;  // not on the free list: the next sweep takes it
    slots_of(NIL)[-1] = NIL;       // the block's back reference
}

}  // namespace

void reserve_memory() {
    reserve_cell_store();
    reserve_protect_stack(ProtectStackEntries);
    reserve_arg_stack(ArgStackEntries);
}

void forget_heap_references() {
    reset_registers();
    clear_registered_roots();
    UnboundMarker = NIL;
    unwind_value = NIL;
    exit_in_flight = ExitInFlight{};
    pending_exit = PendingExit{};
    reset_protect_stack();
    reset_arg_stack();
}

bool new_heap_parts(HeapParts& parts, bool large) {
    parts.cells = reserve_cell_store_parts();
    parts.vectors = new_vector_space_parts();
    if (!parts.cells.types || !parts.vectors.words) {
        release_heap_parts(parts);
        return false;
    }
    // Swapped in so the shared tables land in the new parts, then swapped back so the current heap
    // stays in use.
    exchange_heap(parts);
    if (large) prefer_huge_pages();
    allocate_shared_tables();
    exchange_heap(parts);
    return true;
}

void exchange_heap(HeapParts& other) {
    exchange_cell_store(other.cells);
    exchange_vector_space(other.vectors);
}

void release_heap_parts(HeapParts& parts) {
    release_cell_store_parts(parts.cells);
    release_vector_space_parts(parts.vectors);
}

void initialise_memory() {
    reserve_memory();
    // Cell 0 stays Free until create_nil, and the verifier skips it while it is.
    cell_types[NIL] = Free;
    std::memset(payload_of(NIL), 0, 8);
    reset_cell_store();
    reset_vector_space();
    allocate_shared_tables();
    forget_heap_references();
    create_nil();
}

}  // namespace korva
