#include "heap/cell_store.h"

#include <sys/mman.h>

#include <cstdlib>
#include <vector>

#include "core/errors.h"
#include "heap/collector.h"
#include "heap/heap_verifier.h"

namespace korva {

uint8_t* cell_types = nullptr;
uint8_t* cell_payloads = nullptr;
HeapCounters heap;
bool gc_stress = false;

namespace {

// 2^27 cells: 1.1 GiB when full, reserved up front and committed as used.
uint32_t capacity = 1u << 27;
std::vector<CellSegment> segments;
CellRef next_unused = FirstHeapCell;

void* reserve(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

}  // namespace

uint32_t cell_store_capacity() { return capacity; }
void set_cell_store_capacity(uint32_t cells) { capacity = cells; }

void reserve_cell_store() {
    if (cell_types) return;
    CellStoreParts parts = reserve_cell_store_parts();
    if (!parts.types) fatal_error("insufficient memory");
    exchange_cell_store(parts);
    gc_stress = std::getenv("KORVA_GC_STRESS") != nullptr;
    configure_heap_verification();
}

void reset_cell_store() {
    // Hand used pages back zero-filled, as fresh segments must be.
    if (next_unused > FirstHeapCell) {
        madvise(cell_types, next_unused, MADV_DONTNEED);
        madvise(cell_payloads, static_cast<size_t>(next_unused) * 8, MADV_DONTNEED);
    }
    segments.clear();
    next_unused = FirstHeapCell;
    long time = heap.collection_time_ms;
    heap = HeapCounters{};
    heap.collection_time_ms = time;
}

CellStoreParts reserve_cell_store_parts() {
    CellStoreParts parts;
    parts.types = static_cast<uint8_t*>(reserve(capacity));
    parts.payloads = static_cast<uint8_t*>(reserve(static_cast<size_t>(capacity) * 8));
    if (!parts.types || !parts.payloads) release_cell_store_parts(parts);
    return parts;
}

void prefer_huge_pages() {
    madvise(cell_types, capacity, MADV_HUGEPAGE);
    madvise(cell_payloads, static_cast<size_t>(capacity) * 8, MADV_HUGEPAGE);
}

void exchange_cell_store(CellStoreParts& other) {
    std::swap(cell_types, other.types);
    std::swap(cell_payloads, other.payloads);
    std::swap(segments, other.segments);
    std::swap(next_unused, other.next_unused);
    std::swap(heap, other.counters);
}

void release_cell_store_parts(CellStoreParts& parts) {
    if (parts.types) munmap(parts.types, capacity);
    if (parts.payloads) munmap(parts.payloads, static_cast<size_t>(capacity) * 8);
    parts = CellStoreParts{};
}

bool allocate_cell_segment(uint32_t n, CellSegment* out) {
    if (n == 0 || n > capacity - next_unused) return false;
    CellSegment segment{next_unused, n};
    next_unused += n;
    segments.push_back(segment);
    heap.total_bytes += static_cast<long>(n) * 9 + 6;
    heap.total_cells += n;
    heap.cell_segment_count += 1;
    if (out) *out = segment;
    return true;
}

bool add_cell_segment() {
    CellSegment segment;
    if (heap.cells_per_segment == 0 || !allocate_cell_segment(heap.cells_per_segment, &segment)) return false;
    for (CellRef c = segment.first; c < segment.first + segment.count; ++c) {
        cell_types[c] = Free;
        store_u32(c, payload::Cdr, heap.free_list);
        heap.free_list = c;
    }
    heap.free_cells += segment.count;
    return true;
}

void collect_or_expand() {
    collect_garbage();
    if (heap.free_cells < heap.cells_per_segment) add_cell_segment();
    // A large live heap that is nearly full would otherwise be collected
    // every few thousand allocations, making the collector's cost grow with
    // the square of the heap: keep a quarter of the cells free. A small one
    // likewise, which would spend a fifth of a call-heavy program collecting:
    // keep enough free that a collection is paid by many allocations (not in
    // stress mode, where every allocation collects and a larger heap would
    // only be swept more slowly).
    while ((heap.free_cells < heap.total_cells / 4 || (!gc_stress && heap.free_cells < MinimumFreeCells)) &&
           add_cell_segment()) {
    }
}

CellRef new_cell_slowly(CellType type) {
    if (gc_stress) collect_garbage();
    if (heap.free_list == NIL) {
        collect_or_expand();
        if (heap.free_list == NIL) abort_error("insufficient node space");
    }
    CellRef c = heap.free_list;
    heap.free_list = cdr(c);
    heap.free_cells -= 1;
    cell_types[c] = type;
    set_car(c, NIL);
    set_cdr(c, NIL);
    return c;
}

CellRef cell_store_end() { return next_unused; }

int cell_segment_count() { return static_cast<int>(segments.size()); }
const CellSegment& cell_segment(int i) { return segments[i]; }

}  // namespace korva
