// The fields of FILE-STREAM and UNNAMED-STREAM cells.
#pragma once

#include <cstdint>

#include "heap/cell.h"

namespace korva {

// LastWasRead and LastWasWrite record the last direction, so stream_io can flush and seek when it
// switches. The other three bits are fixed when the stream is opened.
enum StreamFlag : uint8_t {
    LastWasRead = 1,
    LastWasWrite = 2,
    Readable = 4,
    Writable = 8,
    BinaryStream = 16,
};

inline bool file_streamp(CellRef s) { return type_byte(s) == FileStream; }
inline bool unnamed_streamp(CellRef s) { return type_byte(s) == UnnamedStream; }
inline bool streamp(CellRef s) { return file_streamp(s) || unnamed_streamp(s); }

// The slot is stored in 16 bits and sign-extended when read back, so -1 (no file) survives: it is
// stored as 0xFFFF and read as -1.
inline int stream_slot(CellRef s) { return static_cast<int16_t>(load_u16(s, payload::FileSlot)); }
inline void set_stream_slot(CellRef s, int slot) {
    store_u16(s, payload::FileSlot, static_cast<uint16_t>(static_cast<int16_t>(slot)));
}
// 0 means no character is pending.
inline int pending_char(CellRef s) { return payload_of(s)[payload::SavedChar]; }
inline void set_pending_char(CellRef s, int code) { payload_of(s)[payload::SavedChar] = static_cast<uint8_t>(code); }
inline uint8_t stream_flags(CellRef s) { return payload_of(s)[payload::StreamFlags]; }
inline void set_stream_flags(CellRef s, uint8_t f) { payload_of(s)[payload::StreamFlags] = f; }
// The column is kept in 16 bits.
inline int stream_cell_column(CellRef s) { return load_u16(s, payload::Column); }
inline void set_stream_cell_column(CellRef s, int column) { store_u16(s, payload::Column, static_cast<uint16_t>(column)); }

// An UNNAMED-STREAM is a queue of CHARACTER cells: head in car, last cons in cdr.
inline CellRef queue_head(CellRef s) { return car(s); }
// When the queue is empty, both its head and its tail are NIL.
inline CellRef queue_tail(CellRef s) { return cdr(s); }
inline void set_queue_head(CellRef s, CellRef v) { set_car(s, v); }
inline void set_queue_tail(CellRef s, CellRef v) { set_cdr(s, v); }

}  // namespace korva
