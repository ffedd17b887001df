/*
 * Reclaims unreachable cells by mark, compact and sweep. collect_garbage marks every cell
 * reachable from the registers, the protect and argument stacks, multiple values, the unwind
 * value, context frames and registered handles by setting MarkBit in its type byte. It then
 * compacts vector space while the marks are still set, and sweeps the cell segments, clearing
 * marks on live cells and threading unmarked ones onto a newly built free list. Conses and unnamed
 * streams are marked by pointer reversal in mark_from, and vector slots by recursion through
 * mark_slots.
 */
#include "heap/collector.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/arg_stack.h"
#include "core/clock.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/watched_values.h"
#include "heap/cell_store.h"
#include "heap/heap_verifier.h"
#include "heap/vector_space.h"
#include "streams/messages.h"

namespace korva {

CollectorObservers collector_observers;

namespace {

std::vector<CellRef*>& registered_roots() {
    static std::vector<CellRef*> roots;
    return roots;
}

inline bool marked(CellRef r) { return (cell_types[r] & MarkBit) != 0; }

// Cons and UnnamedStream cells hold car and cdr references and vector-like cells hold slots; any
// other type holds none, so only its mark bit is set.
inline bool needs_tracing(uint8_t type) { return type == Cons || type == UnnamedStream || is_vector_like_type(type); }

// Slots that lead further enter mark_from, which calls back here for nested vectors, so vector
// nesting uses native stack, bounded by mark_from's stack check.
void mark_slots(CellRef vector) {
    int n = slot_count(vector);
    const CellRef* slots = slots_of(vector);
    for (int i = 0; i < n; ++i) {
        CellRef target = slots[i];
        if (target == NIL || marked(target)) continue;
        if (needs_tracing(cell_types[target] & TypeMask))
            mark_from(target);
        else
            cell_types[target] |= MarkBit;
    }
}

// Roots are many (every protected local) and mostly marked already; the
// stack check matters only for the recursion below them.
void mark_root(CellRef ref) {
    if (ref == NIL || marked(ref)) return;
    if (needs_tracing(cell_types[ref] & TypeMask))
        mark_from(ref);
    else
        cell_types[ref] |= MarkBit;
}

void mark_roots() {
    mark_root(PackageList);
    mark_root(LexicalEnvironment);
    mark_root(FunctionEnvironment);
    mark_root(DynamicBindings);
    // mark_root skips NIL, so NIL, a symbol with slots, is marked here directly; collect_garbage
    // clears its mark afterwards.
    mark_from(NIL);
    mark_root(UnboundMarker);
    // The protect stack holds addresses of locals, so the value each local holds now is what gets
    // marked.
    for (CellRef** p = protect_stack.top; p != protect_stack.base;) mark_root(**--p);
    for (CellRef* p = arg_stack.base; p != arg_stack.top; ++p) mark_root(*p);
    for (int i = 0; i < MultipleValues.count; ++i) mark_root(MultipleValues.values[i]);
    mark_root(unwind_value);  // an exit's value on its way back
    for (const ContextFrame* f = innermost_context; f; f = f->link) f->mark_held(mark_root);
    for (CellRef* handle : registered_roots()) mark_root(*handle);
}

void close_stream_file(CellRef stream) {
    int slot = static_cast<int16_t>(load_u16(stream, payload::FileSlot));
    // The slot is read as signed 16 bits, so -1 and slots 0 to 2 never reach the observer.
    if (slot > 2 && collector_observers.close_file_slot) collector_observers.close_file_slot(slot);
}

void refuse_collection_for_low_stack() {
    debug_io_text("Insufficient stack left for GC  ");
    if (batch_mode) fatal_error("uncaught error");
    back_to_top_level();
}

}  // namespace

// Pointer reversal along conses: a cell's car or cdr temporarily holds the
// link to its parent, and the DescentBit tells which of the two it is, so long
// lists and deep car chains use no native stack.
void mark_from(CellRef ref) {
    // Checked on every entry, including re-entry from mark_slots; unlike
    // refuse_collection_for_low_stack, running short here is fatal.
    if (native_stack_remaining() < GcMarkReserve) fatal_error("Insufficient stack during GC");
    CellRef previous = NIL;
    CellRef current = ref;
    // Trace for the list (a b): cell1's car becomes NIL with DescentBit set while a is marked;
    // climbing back restores it, puts NIL in cell1's cdr and enters cell2, whose car then holds
    // cell1; after b, cell2's car is restored, cell1 is reached without DescentBit, its cdr gets
    // cell2 back, and previous is NIL, so marking ends.
    for (;;) {
        if (!marked(current)) {
            cell_types[current] |= MarkBit;
            uint8_t type = cell_types[current] & TypeMask;
            if (type == Cons || type == UnnamedStream) {
                CellRef head = car(current);
                if (head != NIL) {
                    cell_types[current] |= DescentBit;
                    set_car(current, previous);
                    previous = current;
                    current = head;
                    continue;
                }
                CellRef tail = cdr(current);
                if (tail != NIL) {
                    set_cdr(current, previous);
                    previous = current;
                    current = tail;
                    continue;
                }
            } else if (is_vector_like_type(type) && vector_ref(current) != 0) {
                mark_slots(current);
            }
        }
        // An already marked cell, or one with nothing left to follow, climbs back through the
        // reversed links, restoring each parent's field to the child just finished.
        for (;;) {
            if (previous == NIL) return;
            if (cell_types[previous] & DescentBit) {
                // Back from the car: restore it, and if a cdr remains, store the parent there
                // instead and descend into the tail with previous unchanged; the cleared
                // DescentBit routes the next return through the cdr branch.
                cell_types[previous] &= static_cast<uint8_t>(~DescentBit);
                CellRef parent = car(previous);
                set_car(previous, current);
                CellRef tail = cdr(previous);
                if (tail != NIL) {
                    set_cdr(previous, parent);
                    current = tail;
                    break;
                }
                current = previous;
                previous = parent;
            } else {
                CellRef parent = cdr(previous);
                set_cdr(previous, current);
                current = previous;
                previous = parent;
            }
        }
    }
}

void register_root(CellRef* handle) {
    auto& roots = registered_roots();
    if (std::find(roots.begin(), roots.end(), handle) == roots.end()) roots.push_back(handle);
}

const std::vector<CellRef*>& registered_root_handles() { return registered_roots(); }

void clear_registered_roots() {
    for (CellRef* handle : registered_roots()) *handle = NIL;
}

// Sweeps the cells of one segment onto the free list. Eight type bytes are
// looked at together: a group of eight dead cells (the common case when
// little lives) or of eight live ones is handled in a few instructions.
// Locals, not the globals: every store through the byte-typed stores may
// alias them.
class Sweeper {
public:
    void sweep(CellRef first, CellRef end) {
        CellRef c = first;
        for (; c < end && c % 8 != 0; ++c) sweep_one(c);
        constexpr uint64_t Ones = 0x0101010101010101u, Marks = Ones * MarkBit;
        for (; c + 8 <= end; c += 8) {
            uint64_t group;
            std::memcpy(&group, types_ + c, 8);
            uint64_t marks = group & Marks;
            if (marks == Marks) {
                group &= ~Marks;
                std::memcpy(types_ + c, &group, 8);
            } else if (marks == 0 && !has_byte(group, FileStream)) {
                std::memset(types_ + c, Free, 8);
                for (CellRef i = c; i < c + 8; ++i) free_cell(i);
            } else {
                for (CellRef i = c; i < c + 8; ++i) sweep_one(i);
            }
        }
        for (; c < end; ++c) sweep_one(c);
    }
    CellRef free_list() const { return free_list_; }
    long free_cells() const { return free_cells_; }

private:
    // True if any byte of group equals byte: the XOR zeroes matching bytes, and the
    // subtract-and-mask test is nonzero exactly when some byte is zero.
    static bool has_byte(uint64_t group, uint8_t byte) {
        constexpr uint64_t Ones = 0x0101010101010101u;
        uint64_t v = group ^ (Ones * byte);
        return ((v - Ones) & ~v & (Ones * 0x80)) != 0;
    }
    void free_cell(CellRef c) {
        uint64_t halves = static_cast<uint64_t>(free_list_) << 32;  // car NIL, cdr the free list
        std::memcpy(payloads_ + static_cast<size_t>(c) * 8, &halves, 8);
        free_list_ = c;
        ++free_cells_;
    }
    // Cells already Free are unmarked too and go onto the new list again, since the list is
    // rebuilt from scratch on each sweep.
    void sweep_one(CellRef c) {
        uint8_t type = types_[c];
        if (type & MarkBit) {
            types_[c] = type & static_cast<uint8_t>(~MarkBit);
            return;
        }
        if (type == FileStream) close_stream_file(c);
        types_[c] = Free;
        free_cell(c);
    }

    uint8_t* types_ = cell_types;
    uint8_t* payloads_ = cell_payloads;
    CellRef free_list_ = NIL;
    long free_cells_ = 0;
};

void sweep_cells() {
    static_assert(std::endian::native == std::endian::little);
    Sweeper sweeper;
    // The first two segments are the shared fixnum and character tables that
    // allocate_shared_tables takes first; they are only unmarked, never freed.
    const int shared_tables = 2;
    for (int s = 0; s < cell_segment_count(); ++s) {
        const CellSegment& segment = cell_segment(s);
        CellRef end = segment.first + segment.count;
        if (s < shared_tables) {
            for (CellRef c = segment.first; c < end; ++c) cell_types[c] &= static_cast<uint8_t>(~MarkBit);
            continue;
        }
        sweeper.sweep(segment.first, end);
    }
    heap.free_list = sweeper.free_list();
    heap.free_cells = sweeper.free_cells();
}

void collect_garbage() {
    long started = run_time_ms();
    if (native_stack_remaining() < GcStartReserve) refuse_collection_for_low_stack();
    if (collector_observers.collection_starting) collector_observers.collection_starting();
    mark_roots();
    compact_vector_space();
    sweep_cells();
    // NIL is cell 0, outside every segment, so the sweep never clears its mark.
    cell_types[NIL] &= static_cast<uint8_t>(~MarkBit);
    heap.collections += 1;
    refresh_watched_values();
    verify_heap_after_collection();
    if (collector_observers.collection_finished) collector_observers.collection_finished();
    heap.collection_time_ms += run_time_ms() - started;
}

}  // namespace korva
