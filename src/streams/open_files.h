// The open-file table: the host files behind FILE-STREAMs. Slots 0-2 are the
// standard input, the standard output and the console; files opened later
// take the lowest free slot from 3 upward.
#pragma once

#include <cstdio>
#include <string>

namespace korva {

constexpr int OpenFileSlots = 13;
constexpr int FirstFileSlot = 3;
constexpr int ConsoleSlot = 2;

struct OpenFile {
    std::FILE* handle = nullptr;  // null: the slot is free
    std::string name;             // the full path recorded when it was opened
    bool text = true;             // a CR immediately before an LF is dropped on input
};

extern OpenFile open_files[OpenFileSlots];

// The transcript (DRIBBLE) slot, -1 when none is open.
extern int transcript_slot;

// Presets slots 0-2, closes every other slot, and lets the collector close
// the files of unreachable streams.
void reset_open_files();
inline bool slot_in_use(int slot) {
    return slot >= 0 && slot < OpenFileSlots && open_files[slot].handle != nullptr;
}
inline std::FILE* slot_handle(int slot) { return slot_in_use(slot) ? open_files[slot].handle : nullptr; }
const std::string& slot_name(int slot);
// False when data written earlier could not be handed to the host.
bool close_slot(int slot);
// For a file whose stream is gone (collected, replaced by a restore, or the
// program is ending): a write the host refused is told on the console.
void close_without_stream(int slot);
// Copies text to the transcript file when one is open.
void transcript_write(const char* text, size_t length);
void transcript_put(int code);

}  // namespace korva
