#include "symbols/hashing.h"

#include <cstdlib>
#include <cstring>

#include "heap/vector_space.h"
#include "symbols/symbol.h"

namespace korva {

namespace {

// Slot sums recurse through vector-like cells; a value that contains itself
// (or a huge fan-out of shared parts) is cut off: past these limits a slot
// contributes 0. The walk is deterministic, so equal structures still hash
// alike.
constexpr int MaxHashDepth = 32;
constexpr int MaxHashVisits = 4096;
// A car chain that leads back to itself would otherwise loop for ever.
constexpr long MaxCarSteps = 1L << 20;

struct HashWalk {
    int32_t size;
    int visits_left = MaxHashVisits;
    long car_steps_left = MaxCarSteps;
};

uint32_t unsigned_rem(uint32_t value, int32_t size) { return value % static_cast<uint32_t>(size); }

uint32_t hash_within(CellRef object, HashWalk& walk, int depth);

bool is_class_class(CellRef object) { return slot_count(object) > 0 && slot(object, 0) == object; }

uint32_t slot_sum(CellRef object, HashWalk& walk, int depth) {
    uint32_t sum = 0;
    int n = slot_count(object);
    for (int i = 0; i < n; ++i) {
        if (depth >= MaxHashDepth || walk.visits_left <= 0) break;
        --walk.visits_left;
        sum += hash_within(slot(object, i), walk, depth + 1);
    }
    return unsigned_rem(sum, walk.size);
}

uint32_t ratio_hash(CellRef ratio, int32_t size) {
    // Ratios are normalised, so equal ratios have equal parts.
    uint32_t mixed =
        static_cast<uint32_t>(ratio_numerator(ratio)) * 31u + static_cast<uint32_t>(ratio_denominator(ratio));
    return unsigned_rem(mixed, size);
}

uint32_t hash_within(CellRef object, HashWalk& walk, int depth) {
    // Conses hash by their car, streams by their character list: loop, not recurse.
    while (type_byte(object) == Cons || type_byte(object) == UnnamedStream) {
        if (--walk.car_steps_left < 0) return 0;
        object = car(object);
    }
    int32_t size = walk.size;
    switch (type_byte(object)) {
        case Subr:
        case FSubr:
            return static_cast<uint32_t>(std::abs(static_cast<int16_t>(load_u16(object, payload::SubrIndex)) % size));
        case Fixnum:
            return unsigned_rem(static_cast<uint32_t>(fixnum_value(object)), size);
        case Flonum: {
            float single = static_cast<float>(flonum_value(object));
            uint32_t bits;
            std::memcpy(&bits, &single, sizeof bits);
            return unsigned_rem(bits, size);
        }
        case String:
            return static_cast<uint32_t>(hash_name(string_view_of(object), size));
        case FileStream:
            return 0;
        case Character:
            return unsigned_rem(static_cast<uint32_t>(character_code(object)), size);
        case Ratio:
            return ratio_hash(object, size);
        case Symbol:
            return static_cast<uint32_t>(hash_name(symbol_name_view(object), size));
        case Object:
            if (is_class_class(object)) return unsigned_rem(123, size);
            return slot_sum(object, walk, depth);
        default:
            if (is_vector_like(object)) return slot_sum(object, walk, depth);
            return 0;
    }
}

}  // namespace

int hash_name(std::string_view text, int32_t size) {
    uint16_t h = 0;
    for (char c : text) {
        if (c == '\0') break;
        int16_t widened = static_cast<int8_t>(c);
        h = static_cast<uint16_t>((h << 1) ^ static_cast<uint16_t>(widened));
    }
    return std::abs(static_cast<int16_t>(h) % size);
}

int32_t hash_object(CellRef object, int32_t size) {
    HashWalk walk{size};
    return static_cast<int32_t>(hash_within(object, walk, 0));
}

}  // namespace korva
