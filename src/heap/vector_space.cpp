/*
 * Manages vector space as a table of malloc'd segments indexed by segment number, chained
 * newest-first from list_head. One current segment has its free end cached in cached_free and
 * cached_end. allocate_vector_block carves blocks from the current segment; failing that, it
 * searches the list, adds a segment, or collects. compact_vector_space keeps only blocks whose
 * owner carries MarkBit, slides them down, and may release empty segments, whose numbers are
 * reused first. The cache must be written back by save_cached_free before anything reads
 * table[].free, which is why every list walk and the exchange begin with it. exchange_vector_space
 * swaps this whole state with a VectorSpaceParts.
 */
#include "heap/vector_space.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "heap/cell_store.h"
#include "heap/collector.h"

namespace korva {

// The segment number takes the bits above the 14-bit offset of a 32-bit reference, giving 2^18 =
// 262144 possible segments.
constexpr int MaxVectorSegments = 1 << (32 - VectorOffsetBits);

// Mirrors each segment's words pointer, because vector_block indexes this array rather than the
// table; add, release and reset keep the two in step.
uint32_t** vector_segment_words = nullptr;
int vector_segment_size = DefaultVectorSegmentSize;

namespace {

std::vector<VectorSegment> table;    // by segment number
// Used as a stack: add_vector_segment takes from the back.
std::vector<int32_t> unused_numbers;  // released numbers, reused first
int32_t list_head = -1;
// -1 means no current segment; cached_free and cached_end are then both 0.
int32_t current = -1;
uint32_t cached_free = 0;
uint32_t cached_end = 0;
int segment_count = 0;
// Reset by compaction and by release_all_vector_segments; it decides whether allocate_vector_block
// may grow instead of collecting.
long words_since_collection = 0;
// The words allocated between two collections caused by vector space, at
// least (outside stress mode): a program making strings would otherwise
// sweep the whole cell store every few thousand of them.
constexpr long MinimumVectorWordsPerCollection = 1L << 18;

uint32_t** new_segment_table() {
    // Zero pages from the host, touched only as segments are added.
    return static_cast<uint32_t**>(std::calloc(MaxVectorSegments, sizeof(uint32_t*)));
}

void save_cached_free() {
    if (current >= 0) table[current].free = cached_free;
}

// Writes the old segment's cached free end back before loading the new one, so no segment loses
// its cached allocations.
void make_current(int32_t number) {
    save_cached_free();
    current = number;
    if (number >= 0) {
        cached_free = table[number].free;
        cached_end = table[number].capacity;
    } else {
        cached_free = cached_end = 0;
    }
}

// Reads table[].free, so for the current segment it is right only after save_cached_free.
uint32_t room_of(int32_t number) { return table[number].capacity - table[number].free; }

// The size is raised to at least vector_segment_size, so a 20-word request with the default
// setting gets a 6000-word segment; above MaxSegmentWords it fails. The number is taken from
// unused_numbers or the table's end, but the table only changes after malloc succeeds, so a
// refusal leaves everything as it was. The new segment goes to the head of the list and becomes
// current.
bool add_vector_segment(uint32_t words) {
    if (words < static_cast<uint32_t>(vector_segment_size)) words = vector_segment_size;
    if (words > static_cast<uint32_t>(MaxSegmentWords)) return false;
    int32_t number;
    if (!unused_numbers.empty()) {
        number = unused_numbers.back();
    } else {
        if (table.size() >= static_cast<size_t>(MaxVectorSegments)) return false;
        number = static_cast<int32_t>(table.size());
    }
    auto* words_block = static_cast<uint32_t*>(std::malloc(words * sizeof(uint32_t)));
    if (!words_block) return false;
    if (number == static_cast<int32_t>(table.size()))
        table.push_back({});
    else
        unused_numbers.pop_back();
    table[number] = VectorSegment{words_block, words, 0, list_head};
    vector_segment_words[number] = words_block;
    list_head = number;
    make_current(number);
    heap.total_bytes += static_cast<long>(words) * 4 + 12;
    segment_count += 1;
    return true;
}

// Makes current the first segment with strictly more than `words` free.
bool find_vector_segment(uint32_t words) {
    save_cached_free();
    // First fit in list order, which is newest first.
    for (int32_t s = list_head; s >= 0; s = table[s].next) {
        if (room_of(s) > words) {
            make_current(s);
            return true;
        }
    }
    return false;
}

// A string of length 5 takes (5+4)/4+1 = 3 words. Compaction steps through blocks by this size, so
// it must equal what was carved for the owner.
uint32_t block_words(CellRef owner) {
    if ((cell_types[owner] & TypeMask) == String) return string_block_words(string_length(owner));
    return static_cast<uint32_t>(slot_count(owner)) + 1;
}

// Word 0 of each block names its owner. Live blocks slide down with memmove, since the ranges may
// overlap, and the owner's reference is rewritten to the new offset plus 1. Dead blocks are
// skipped. Example: a dead 3-word block followed by a live 4-word block leaves the live one at
// offset 0 with reference offset 1, and free becomes 4.
void compact_segment(int32_t number) {
    VectorSegment& segment = table[number];
    uint32_t read = 0;
    uint32_t write = 0;
    while (read < segment.free) {
        CellRef owner = segment.words[read];
        uint32_t size = block_words(owner);
        if (cell_types[owner] & MarkBit) {
            if (write != read) std::memmove(segment.words + write, segment.words + read, size * sizeof(uint32_t));
            set_vector_ref(owner, (static_cast<uint32_t>(number) << VectorOffsetBits) | (write + 1));
            write += size;
        }
        read += size;
    }
    segment.free = write;
}

// Walks through a pointer to the previous link so that a segment can be unlinked in place. The
// byte count is reduced by exactly what add_vector_segment added.
void release_empty_segments() {
    int32_t* link = &list_head;
    while (*link >= 0) {
        int32_t number = *link;
        VectorSegment& segment = table[number];
        if (segment.free != 0) {
            link = &segment.next;
            continue;
        }
        *link = segment.next;
        heap.total_bytes -= static_cast<long>(segment.capacity) * 4 + 12;
        segment_count -= 1;
        std::free(segment.words);
        segment = VectorSegment{nullptr, 0, 0, -1};
        vector_segment_words[number] = nullptr;
        unused_numbers.push_back(number);
    }
}

// Takes `needed` words (back reference included) from the current segment,
// which has the room.
uint32_t* carve_block(CellRef owner, uint32_t needed) {
    uint32_t* block = table[current].words + cached_free;
    block[0] = owner;
    // The offset is cached_free+1, slot 0 just after the back reference, so a real reference is
    // never 0.
    set_vector_ref(owner, (static_cast<uint32_t>(current) << VectorOffsetBits) | (cached_free + 1));
    cached_free += needed;
    return block;
}

}  // namespace

void reset_vector_space() {
    // The segment-number table is allocated once and kept across resets; a refusal is fatal.
    if (!vector_segment_words) vector_segment_words = new_segment_table();
    if (!vector_segment_words) fatal_error("insufficient memory");
    release_all_vector_segments();
    vector_segment_size = DefaultVectorSegmentSize;
}

VectorSpaceParts new_vector_space_parts() {
    VectorSpaceParts parts;
    // Only the number table is made; segments are added while these parts are exchanged in.
    parts.words = new_segment_table();
    return parts;
}

void exchange_vector_space(VectorSpaceParts& other) {
    // The running space's current segment gets its free end written back before its state leaves.
    // vector_segment_size, words_since_collection and heap.total_bytes are not swapped.
    save_cached_free();
    std::swap(vector_segment_words, other.words);
    std::swap(table, other.table);
    std::swap(unused_numbers, other.unused_numbers);
    std::swap(list_head, other.list_head);
    std::swap(current, other.current);
    std::swap(cached_free, other.cached_free);
    std::swap(cached_end, other.cached_end);
    std::swap(segment_count, other.segment_count);
}

void release_vector_space_parts(VectorSpaceParts& parts) {
    for (auto& segment : parts.table) std::free(segment.words);
    std::free(parts.words);
    parts = VectorSpaceParts{};
}

void release_all_vector_segments() {
    for (auto& segment : table) std::free(segment.words);
    // Clears only the entries that could have been used, up to table.size().
    for (size_t i = 0; i < table.size(); ++i) vector_segment_words[i] = nullptr;
    table.clear();
    unused_numbers.clear();
    list_head = current = -1;
    cached_free = cached_end = 0;
    segment_count = 0;
    words_since_collection = 0;
}

// The request is n_words plus the back reference. The path is: use the current segment, else find
// one with room. Failing that, grow while fewer than 2^18 words have been allocated since the last
// collection and stress mode is off. Otherwise collect, then find a segment or add one.
void allocate_vector_block(CellRef owner, int n_words, bool fill_nil) {
    uint32_t needed = static_cast<uint32_t>(n_words) + 1;
    if (current < 0 || cached_end - cached_free < needed) {
        // A collection sweeps every cell: until a good deal has been
        // allocated since the last one, a new segment is the cheaper way on.
        bool grown = !find_vector_segment(needed) && !gc_stress &&
                     words_since_collection < MinimumVectorWordsPerCollection && add_vector_segment(needed);
        if (!grown && (current < 0 || cached_end - cached_free < needed)) {
            collect_garbage();
            VectorTotals totals = vector_totals();
            bool found = find_vector_segment(needed);
            // After collecting, a segment is also added when total free space is under one segment
            // size, even if a fitting segment was found.
            if (!found || totals.free_words < vector_segment_size) add_vector_segment(needed);
            // As for cells: a large live vector space that is nearly full
            // would be collected over and over; keep a quarter of it free.
            while (vector_totals().free_words < vector_totals().used_words / 4 && add_vector_segment(MaxSegmentWords)) {
            }
        }
        if (current < 0 || cached_end - cached_free < needed) abort_error("insufficient vector space");
    }
    uint32_t* block = carve_block(owner, needed);
    words_since_collection += needed;
    // Zeroes the slot words, not the back reference.
    if (fill_nil) std::memset(block + 1, 0, static_cast<size_t>(n_words) * sizeof(uint32_t));
}

bool allocate_vector_block_without_collecting(CellRef owner, int n_words) {
    uint32_t needed = static_cast<uint32_t>(n_words) + 1;
    if (current < 0 || cached_end - cached_free < needed) {
        // Always adds a full-size segment, never a smaller one. words_since_collection is not
        // advanced here.
        if (needed > static_cast<uint32_t>(MaxSegmentWords) || !add_vector_segment(MaxSegmentWords)) return false;
    }
    carve_block(owner, needed);
    return true;
}

VectorTotals vector_totals() {
    save_cached_free();
    VectorTotals totals{0, 0};
    for (int32_t s = list_head; s >= 0; s = table[s].next) {
        // used counts words below each free end, back references included; free counts the rest of
        // each capacity.
        totals.used_words += table[s].free;
        totals.free_words += room_of(s);
    }
    return totals;
}

int vector_segment_count() { return segment_count; }

std::vector<VectorSegmentView> vector_segment_views() {
    save_cached_free();
    std::vector<VectorSegmentView> views;
    for (int32_t s = list_head; s >= 0; s = table[s].next)
        views.push_back({s, table[s].words, table[s].capacity, table[s].free});
    return views;
}

void compact_vector_space() {
    words_since_collection = 0;
    save_cached_free();
    for (int32_t s = list_head; s >= 0; s = table[s].next) compact_segment(s);
    // Setting current to -1 first keeps make_current from writing the stale cached_free back over
    // the free end compaction just set.
    current = -1;
    make_current(list_head);
    VectorTotals totals = vector_totals();
    // Empty segments are released only when more than twice the segment size is free: with 6000,
    // more than 12000 free words.
    if (totals.free_words > 2L * vector_segment_size) {
        release_empty_segments();
        current = -1;
        make_current(list_head);
    }
}

}  // namespace korva
