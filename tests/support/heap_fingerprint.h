// The running heap, cell by cell with its vectors, as one string: what a
// refused workspace restore must leave exactly as it was (the unit tests and
// the image fuzz target compare it before and after).
#pragma once

#include <string>

#include "heap/cell_store.h"
#include "heap/vector_space.h"

namespace korva::support {

inline std::string heap_fingerprint() {
    std::string all;
    CellRef end = FirstHeapCell + static_cast<CellRef>(heap.total_cells);
    for (CellRef c = NIL; c < end; c = c == NIL ? FirstHeapCell : c + 1) {
        uint8_t type = type_byte(c);
        all += static_cast<char>(type);
        all.append(reinterpret_cast<const char*>(payload_of(c)), 8);
        if (type == String) all.append(string_text(c), static_cast<size_t>(string_length(c)));
        if (is_vector_like_type(type))
            all.append(reinterpret_cast<const char*>(slots_of(c)), 4 * static_cast<size_t>(slot_count(c)));
    }
    return all + std::to_string(heap.free_cells) + "/" + std::to_string(vector_totals().used_words);
}

}  // namespace korva::support
