// The workspace image file.
//
//   check value                      4 bytes
//   unbound marker, package list     2 x 4 bytes
//   NIL's slots 1-4                  4 x 4 bytes
//   cell records, in number order:   [0, index] moves to a cell number;
//                                    [type, 8 payload bytes] is the next cell
//   end marker                       [0, 0]
//   vector data, in number order:    string characters and NUL; slots of
//                                    vector-like cells; path and position of
//                                    file streams on slots above 2
//
// Numbers are 32-bit little-endian; an index is a cell number, which here is
// the CellRef itself. A pair record (CONS, UNNAMED-STREAM) holds its two
// references where the payload keeps them, so every record is a type byte
// and the payload as it lies in memory.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/primitive_table.h"
#include "heap/cell.h"
#include "heap/cell_store.h"
#include "heap/memory.h"

namespace korva {

// Records copy payloads as they lie in memory, where cells keep their
// numbers in the byte order of the format.
static_assert(std::endian::native == std::endian::little, "image records copy little-endian payloads");

constexpr uint32_t ImageCheckValue = PrimitiveTableTag;
constexpr size_t ImageHeaderBytes = 4 * 7;
constexpr size_t RecordBytes = 9;
constexpr size_t PositionRecordBytes = 5;
constexpr size_t ImagePathBytes = 63;  // a NUL-terminated path, NUL-filled
constexpr size_t StreamDataBytes = ImagePathBytes + 4;

inline uint32_t get_u32le(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline uint16_t get_u16le(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void put_u32le(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// A file stream whose slot is above the preset ones has its path and position
// in the image.
inline bool stream_has_image_data(int file_slot) { return file_slot > 2; }

// An image read and checked: a heap built beside the running one, holding
// the image's cells and vectors, and what lives outside it.
struct ImageContents {
    HeapParts heap;
    CellRef unbound_marker = NIL;
    CellRef package_list = NIL;
    // File streams whose file is to be opened again; closed in the heap so far.
    struct StreamToOpen {
        CellRef stream;
        std::string path;
        uint32_t position;
    };
    std::vector<StreamToOpen> streams;

    ImageContents() = default;
    ImageContents(const ImageContents&) = delete;
    ImageContents& operator=(const ImageContents&) = delete;
    ~ImageContents() { release_heap_parts(heap); }
};

}  // namespace korva
