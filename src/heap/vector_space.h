// Vector space: the blocks that hold the slots of vector-like cells and the
// characters of strings. A block is a back reference (the owner's CellRef)
// followed by its words; blocks are carved off the free end of a segment and
// slid down by the compactor, which rewrites the owner's vector reference.
//
// A vector reference names a segment and the word offset of slot 0:
// (segment << 14) | offset. Offset 0 holds a back reference, so 0 is never a
// valid reference and serves as "no block yet".
#pragma once

#include <cstdint>
#include <vector>

#include "heap/cell.h"

namespace korva {

constexpr int VectorOffsetBits = 14;
constexpr uint32_t VectorOffsetMask = (1u << VectorOffsetBits) - 1;
constexpr int MaxSegmentWords = 16380;  // 65516 bytes of data, as on the original host
constexpr int MaxSlots = 16382;         // more is "array too large"

struct VectorSegment {
    uint32_t* words;    // capacity words; null while the table entry is unused
    uint32_t capacity;  // in words
    uint32_t free;      // first unused word (written back from the cache)
    int32_t next;       // next segment in list order, -1 at the end
};

extern uint32_t** vector_segment_words;  // indexed by segment number

inline uint32_t* vector_block(uint32_t vref) {
    return vector_segment_words[vref >> VectorOffsetBits] + (vref & VectorOffsetMask);
}
inline CellRef* slots_of(CellRef r) { return vector_block(vector_ref(r)); }
inline CellRef slot(CellRef r, int i) { return slots_of(r)[i]; }
inline void set_slot(CellRef r, int i, CellRef v) { slots_of(r)[i] = v; }
inline char* string_text(CellRef r) { return reinterpret_cast<char*>(vector_block(vector_ref(r))); }

// Words a string block of length L occupies, back reference included.
inline uint32_t string_block_words(uint32_t length) { return (length + 4) / 4 + 1; }

struct VectorTotals {
    long used_words;
    long free_words;
};

void reset_vector_space();

// Everything of a vector space but the settings, so that a second one can be
// built beside the running one and the two exchanged (see CellStoreParts).
struct VectorSpaceParts {
    uint32_t** words = nullptr;  // by segment number
    std::vector<VectorSegment> table;
    std::vector<int32_t> unused_numbers;
    int32_t list_head = -1;
    int32_t current = -1;
    uint32_t cached_free = 0;
    uint32_t cached_end = 0;
    int segment_count = 0;
};
// A new empty vector space; words is null when the host refuses it.
VectorSpaceParts new_vector_space_parts();
void exchange_vector_space(VectorSpaceParts& other);
void release_vector_space_parts(VectorSpaceParts& parts);
// Allocates the block of a cell whose slot count (or string length) is set;
// n_words excludes the back reference. Runs a collection when needed.
void allocate_vector_block(CellRef owner, int n_words, bool fill_nil);
// For a workspace restore, while the heap is not yet consistent: never
// collects, adds full-size segments as needed; false when the host refuses.
// The words are not initialised.
bool allocate_vector_block_without_collecting(CellRef owner, int n_words);
VectorTotals vector_totals();
int vector_segment_count();
void compact_vector_space();
void release_all_vector_segments();

// The segments in list order, for the heap verifier.
struct VectorSegmentView {
    int number;
    const uint32_t* words;
    uint32_t capacity;
    uint32_t used;
};
std::vector<VectorSegmentView> vector_segment_views();

// The vector segment size for new segments (ALLOC's second argument).
constexpr int DefaultVectorSegmentSize = 6000;
extern int vector_segment_size;

}  // namespace korva
