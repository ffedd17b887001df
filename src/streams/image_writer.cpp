/*
 * Turns the running heap into an image and writes it to a file by way of a temporary file renamed
 * over the target. image_of_heap writes a check value, the unbound marker, the package list and
 * NIL's slots 1 to 4, then a record for each cell that is not free, then the vector data, all in
 * cell-number order. save_image resolves and vets the target name, collects garbage and flushes
 * open files, then builds the image, writes and syncs it, and renames it over the target.
 */
#include "streams/image_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/registers.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/vector_space.h"
#include "host/confinement.h"
#include "host/file_names.h"
#include "streams/image_format.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"

namespace korva {

namespace {

class ImageBuffer {
public:
    explicit ImageBuffer(size_t expected) { bytes_.reserve(expected); }
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u32(uint32_t v) {
        uint8_t b[4];
        put_u32le(b, v);
        raw(b, 4);
    }
    void raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

CellRef heap_end() { return FirstHeapCell + static_cast<CellRef>(heap.total_cells); }

// A Free byte followed by a cell number jumps over free cells, and Free followed by 0 ends the
// records. For example, with cells 11 and 12 in use and 13 to 15 free, 16 is preceded by Free and
// 16, since expected is 13 there.
void write_records(ImageBuffer& out) {
    CellRef expected = FirstHeapCell;
    for (CellRef c = FirstHeapCell, end = heap_end(); c < end; ++c) {
        uint8_t type = cell_types[c];
        if (type == Free) continue;
        if (c != expected) {
            out.u8(Free);
            out.u32(c);
        }
        out.u8(type);
        out.raw(payload_of(c), 8);
        expected = c + 1;
    }
    out.u8(Free);
    out.u32(0);
}

// A path longer than the field is written empty: the restored stream is then
// closed, where a cut path could name another file.
void write_stream_data(ImageBuffer& out, CellRef stream) {
    int file_slot = stream_slot(stream);
    char path[ImagePathBytes] = {};
    uint32_t position = 0;
    if (std::FILE* file = slot_handle(file_slot)) {
        const std::string& name = slot_name(file_slot);
        if (name.size() < ImagePathBytes) std::memcpy(path, name.data(), name.size());
        // An ftell error is saved as position 0, and a position past UINT32_MAX is saved as
        // UINT32_MAX.
        long at = std::ftell(file);
        position = at < 0 ? 0 : static_cast<uint32_t>(std::min<long>(at, UINT32_MAX));
    }
    out.raw(path, sizeof path);
    out.u32(position);
}

// Strings get a trailing zero byte, which the reader insists on, and file streams without image
// data write nothing.
void write_vector_data(ImageBuffer& out) {
    for (CellRef c = FirstHeapCell, end = heap_end(); c < end; ++c) {
        uint8_t type = cell_types[c];
        if (type == String) {
            out.raw(string_text(c), static_cast<size_t>(string_length(c)));
            out.u8(0);
        } else if (is_vector_like_type(type)) {
            const CellRef* slots = slots_of(c);
            for (int i = 0, n = slot_count(c); i < n; ++i) out.u32(slots[i]);
        } else if (type == FileStream && stream_has_image_data(stream_slot(c))) {
            write_stream_data(out, c);
        }
    }
}

// Data written to open files so far is handed to the host, so that a restore
// in another run finds it where the saved positions say.
void flush_open_files() {
    for (int s = FirstFileSlot; s < OpenFileSlots; ++s)
        if (std::FILE* file = slot_handle(s)) std::fflush(file);
}

bool write_all(int fd, const std::vector<uint8_t>& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the image goes: through a symbolic link to the file it names.
std::string final_name(const std::string& name) {
    struct stat info;
    if (lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(name.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return name;
}

// A new file beside the target, so that the rename stays on one file system.
int create_temporary(const std::string& target, std::string& temporary) {
    static unsigned serial = 0;
    std::string directory = directory_of(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id and a serial that grows with each attempt keep names apart. O_EXCL turns
        // an existing name into EEXIST, which is tried again up to 100 times; any other error
        // returns at once.
        temporary = directory + "/.korva-save-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::vector<uint8_t> image_of_heap() {
    VectorTotals totals = vector_totals();
    // Nine bytes for each cell record (type byte and payload) and four for each used vector word,
    // plus room for the header; jump markers and stream data can grow the vector past this.
    ImageBuffer out(static_cast<size_t>(heap.total_cells) * 9 + static_cast<size_t>(totals.used_words) * 4 + 64);
    out.u32(ImageCheckValue);
    out.u32(UnboundMarker);
    out.u32(PackageList);
    for (int i = 1; i <= 4; ++i) out.u32(slot(NIL, i));
    write_records(out);
    write_vector_data(out);
    return out.take();
}

bool save_image(const std::string& name) {
    // A name with an embedded NUL would reach the C calls below cut short.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    std::string target = final_name(host_file_name(name));
    if (!path_allowed(target)) return false;
    struct stat existing;
    bool exists = stat(target.c_str(), &existing) == 0;
    // What could not be opened for writing is not replaced either.
    if (exists && (!S_ISREG(existing.st_mode) || access(target.c_str(), W_OK) != 0)) return false;
    // Collecting first means the cells the collector frees are written as free rather than as
    // records.
    collect_garbage();
    flush_open_files();
    std::vector<uint8_t> image = image_of_heap();
    std::string temporary;
    int fd = create_temporary(target, temporary);
    if (fd < 0) return false;
    // The temporary takes the existing file's permission bits, and fsync puts the data on disk
    // before the rename makes the target name point to it; on any failure the temporary is removed
    // and the target is left as it was.
    bool written = write_all(fd, image) && (!exists || fchmod(fd, existing.st_mode & 07777) == 0) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace korva
