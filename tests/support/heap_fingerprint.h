// The running heap, cell by cell with its vectors and counters, hashed: what a
// refused workspace restore must leave exactly as it was (the unit tests and
// the image fuzz target compare it before and after).
#pragma once

#include <cstdint>

#include "heap/cell_store.h"
#include "heap/vector_space.h"

namespace korva::support {

class Fingerprint {
public:
    void add(const void* data, size_t n) {
        auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3u;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325u;
};

inline uint64_t heap_fingerprint() {
    Fingerprint all;
    CellRef end = FirstHeapCell + static_cast<CellRef>(heap.total_cells);
    for (CellRef c = NIL; c < end; c = c == NIL ? FirstHeapCell : c + 1) {
        uint8_t type = type_byte(c);
        all.add(&type, 1);
        all.add(payload_of(c), 8);
        if (type == String) all.add(string_text(c), static_cast<size_t>(string_length(c)));
        if (is_vector_like_type(type)) all.add(slots_of(c), 4 * static_cast<size_t>(slot_count(c)));
    }
    long counters[] = {heap.free_cells, static_cast<long>(heap.free_list), vector_totals().used_words};
    all.add(counters, sizeof counters);
    return all.value();
}

}  // namespace korva::support
