#include "streams/open_files.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/errors.h"
#include "heap/collector.h"
#include "streams/messages.h"

namespace korva {

OpenFile open_files[OpenFileSlots];
int transcript_slot = -1;

namespace {

const char* const PresetNames[3] = {"(stdin)", "(stdout)", "(console)"};

// The standard input and output are ended by putting the null device in
// their place: the descriptors stay taken, so no file opened later becomes
// the standard input or output of a child program, and the C library's own
// stdin and stdout stay valid.
bool close_standard_file(std::FILE* handle) {
    bool flushed = std::fflush(handle) == 0;
    int null_device = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_device >= 0) {
        dup2(null_device, fileno(handle));
        close(null_device);
    }
    return flushed;
}

void close_file_of_garbage_stream(int slot) {
    if (slot >= FirstFileSlot && slot < OpenFileSlots) close_without_stream(slot);
}

void close_files_at_exit() {
    for (int slot = FirstFileSlot; slot < OpenFileSlots; ++slot) {
        if (slot_in_use(slot)) close_without_stream(slot);
    }
    std::FILE* output = slot_handle(1);
    if (output && (std::fflush(output) != 0 || std::ferror(output)))
        console_direct_text("error: write failed - \"" + open_files[1].name + "\"\n");
}

// The table is ready before main runs, so start-up and tests share it.
struct TablePreset {
    TablePreset() { reset_open_files(); }
} table_preset;

}  // namespace

void close_without_stream(int slot) {
    std::string name = open_files[slot].name;
    if (!close_slot(slot)) console_direct_text("error: write failed - \"" + name + "\"\n");
}

void reset_open_files() {
    for (int slot = FirstFileSlot; slot < OpenFileSlots; ++slot) close_slot(slot);
    std::FILE* const standard[3] = {stdin, stdout, stderr};
    for (int slot = 0; slot < FirstFileSlot; ++slot) {
        open_files[slot].handle = standard[slot];
        open_files[slot].name = PresetNames[slot];
        open_files[slot].text = true;
    }
    transcript_slot = -1;
    collector_observers.close_file_slot = close_file_of_garbage_stream;
    static bool closes_at_exit = false;
    if (!closes_at_exit) {
        add_exit_action(close_files_at_exit);
        closes_at_exit = true;
    }
}

const std::string& slot_name(int slot) {
    static const std::string none;
    return (slot >= 0 && slot < OpenFileSlots) ? open_files[slot].name : none;
}

bool close_slot(int slot) {
    if (slot < 0 || slot >= OpenFileSlots) return true;
    OpenFile& file = open_files[slot];
    bool written = true;
    if (file.handle) {
        // Reads clear the error flag, so it stands for a refused write.
        bool refused = std::ferror(file.handle);
        bool closed = slot < FirstFileSlot ? close_standard_file(file.handle) : std::fclose(file.handle) == 0;
        written = !refused && closed;
    }
    file.handle = nullptr;
    // The preset names of slots 0-2 stay: they are what a closed standard
    // stream still shows.
    if (slot >= FirstFileSlot) file.name.clear();
    if (slot == transcript_slot) transcript_slot = -1;
    return written;
}

void transcript_write(const char* text, size_t length) {
    std::FILE* file = slot_handle(transcript_slot);
    if (file) std::fwrite(text, 1, length, file);
}

void transcript_put(int code) {
    std::FILE* file = slot_handle(transcript_slot);
    if (file) std::fputc(code, file);
}

}  // namespace korva
