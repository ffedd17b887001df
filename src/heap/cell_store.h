// The cell store: cell segments carved from one large reservation, the free
// list, the shared small integers and characters, and the counters that ROOM
// reports.
#pragma once

#include <cstdint>
#include <vector>

#include "heap/cell.h"

namespace korva {

constexpr int SharedFixnumLow = -128;
constexpr int SharedFixnumHigh = 255;
constexpr int SharedFixnumCount = 384;
constexpr int SharedCharacterCount = 256;
constexpr CellRef FirstSharedFixnum = FirstHeapCell;
constexpr CellRef FirstSharedCharacter = FirstSharedFixnum + SharedFixnumCount;
constexpr CellRef FirstOrdinaryCell = FirstSharedCharacter + SharedCharacterCount;

struct CellSegment {
    CellRef first;
    uint32_t count;
};

struct HeapCounters {
    CellRef free_list = NIL;
    long free_cells = 0;
    long total_cells = 0;
    int cell_segment_count = 0;
    int cells_per_segment = 2000;
    long total_bytes = 0;
    long collections = 0;
    long collection_time_ms = 0;
};

extern HeapCounters heap;

// The free cells a collection leaves at least, growing the store as needed.
constexpr long MinimumFreeCells = 1L << 18;
extern bool gc_stress;  // KORVA_GC_STRESS: every allocation collects first

void reserve_cell_store();
void reset_cell_store();

// Everything of a cell store but the settings, so that a second store can be
// built beside the running one (a workspace restore reads its image into
// one) and the two exchanged.
struct CellStoreParts {
    uint8_t* types = nullptr;
    uint8_t* payloads = nullptr;
    std::vector<CellSegment> segments;
    CellRef next_unused = FirstHeapCell;
    HeapCounters counters;
};
// For a store about to be filled with half a million cells or more at once
// (a large image): the host's large pages spare most of the page faults.
void prefer_huge_pages();
// A new empty store of the running one's capacity; its arrays are null when
// the host refuses the reservation.
CellStoreParts reserve_cell_store_parts();
// The running store becomes `other` and `other` the running store.
void exchange_cell_store(CellStoreParts& other);
void release_cell_store_parts(CellStoreParts& parts);
// Returns false when the host or the store's cap refuses the segment.
bool allocate_cell_segment(uint32_t n, CellSegment* out);
bool add_cell_segment();
void collect_or_expand();
// new_cell when the free list is empty or every allocation collects.
CellRef new_cell_slowly(CellType type);

// Takes a cell off the free list: the type stored, both halves NIL.
inline CellRef new_cell(CellType type) {
    CellRef c = heap.free_list;
    if (c == NIL || gc_stress) return new_cell_slowly(type);
    heap.free_list = cdr(c);
    heap.free_cells -= 1;
    set_type_byte(c, type);
    set_car(c, NIL);
    set_cdr(c, NIL);
    return c;
}
// True when n cells can be taken with take_free_cons, which never collects:
// the free list holds exactly heap.free_cells cells.
inline bool free_cells_at_hand(long n) { return heap.free_cells >= n && !gc_stress; }
// A cons from the free list, after free_cells_at_hand said so; the caller
// subtracts the cells it took from heap.free_cells.
inline CellRef take_free_cons(CellRef head, CellRef tail) {
    CellRef c = heap.free_list;
    heap.free_list = cdr(c);
    set_type_byte(c, Cons);
    set_car(c, head);
    set_cdr(c, tail);
    return c;
}
int cell_segment_count();
// One past the last cell of the last segment: segments are carved in order.
CellRef cell_store_end();
const CellSegment& cell_segment(int i);

inline CellRef shared_fixnum(int n) { return FirstSharedFixnum + static_cast<CellRef>(n - SharedFixnumLow); }
inline CellRef shared_character(int code) { return FirstSharedCharacter + static_cast<CellRef>(code); }

// The largest number of cells the store may hold (its reservation).
uint32_t cell_store_capacity();
void set_cell_store_capacity(uint32_t cells);  // for tests; before reserve_cell_store

}  // namespace korva
