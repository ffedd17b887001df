/*
 * Opens host files into slots of the open-file table: a slot is found, collecting garbage once if
 * all are taken, the name is checked against the confinement and opened with POSIX open, then
 * wrapped in a stdio FILE and recorded with its full path and text flag. search_path tries each
 * KORVAPATH entry joined to the name before the bare name, and open_on_path opens the first
 * candidate that can be read.
 */
#include "host/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/errors.h"
#include "host/confinement.h"
#include "host/file_names.h"
#include "heap/collector.h"
#include "streams/open_files.h"

namespace korva {

namespace {

// "w" creates and truncates, "a" creates and appends, and any other first letter opens an existing
// file for reading; a "+" anywhere makes it read-write, so "r+" gives O_RDWR.
int open_flags(const std::string& mode) {
    bool update = mode.find('+') != std::string::npos;
    switch (mode[0]) {
        case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        default: return update ? O_RDWR : O_RDONLY;
    }
}

// Opens without waiting: a FIFO with no writer reads as empty instead of
// blocking, one with no reader refuses to be written. A directory is not a
// file here, as on the original host. Files stay out of child programs run by
// SYSTEM.
std::FILE* host_open(const std::string& name, const std::string& mode) {
    if (name.find('\0') != std::string::npos) return nullptr;  // no host name holds a NUL
    if (!path_allowed(name)) return nullptr;
    int fd = open(host_file_name(name).c_str(), open_flags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return nullptr;
    struct stat info;
    // O_NONBLOCK is cleared after the open, so later reads and writes wait as usual; a directory,
    // or a failed fstat or fcntl, closes the descriptor and fails.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    // fdopen uses the same mode string; when it fails no FILE owns the descriptor, so it is closed
    // here.
    std::FILE* file = fdopen(fd, mode.c_str());
    if (!file) close(fd);
    return file;
}

int open_with_mode(const std::string& name, const std::string& mode, bool text) {
    // The slot is only chosen here and becomes used when its handle is set, so a refused open
    // leaves it free.
    int slot = allocate_slot();
    std::string path;
    // A name whose full path cannot be formed is recorded as given.
    if (!full_path(name, path)) path = name;
    std::FILE* file = host_open(name, mode);
    if (!file) return -1;
    open_files[slot].handle = file;
    open_files[slot].name = path;
    open_files[slot].text = text;
    return slot;
}

std::string path_candidate(const std::string& entry, const std::string& name) {
    if (entry.empty()) return name;
    char last = entry.back();
    // An empty entry yields the bare name, and a "/" is added only when the entry ends in neither
    // separator: "lib" and "x.lsp" give "lib/x.lsp".
    return (last == '/' || last == '\\') ? entry + name : entry + "/" + name;
}

}  // namespace

int free_slot() {
    for (int slot = FirstFileSlot; slot < OpenFileSlots; ++slot) {
        if (!slot_in_use(slot)) return slot;
    }
    return -1;
}

int allocate_slot() {
    int slot = free_slot();
    if (slot >= 0) return slot;
    collect_garbage();
    slot = free_slot();
    // The error comes only when the collection freed no slot.
    if (slot < 0) error_no_arg("too many open files");
    return slot;
}

int open_in_slot(const std::string& name, const std::string& mode) { return open_with_mode(name, mode, true); }

int open_binary_in_slot(const std::string& name, const std::string& mode) { return open_with_mode(name, mode, false); }

bool search_path(const std::string& name, const std::function<bool(const std::string&)>& try_name) {
    // A name holding both "/" and "\" skips the KORVAPATH search and is tried only as given.
    bool both_separators = name.find('/') != std::string::npos && name.find('\\') != std::string::npos;
    const char* search = std::getenv("KORVAPATH");
    if (!both_separators && search) {
        std::string value = search;
        size_t start = 0;
        for (;;) {
            // Entries split at ";" or a space: with "a;b c", name "x" tries "a/x", "b/x", "c/x",
            // then "x"; an empty entry, as in "a;;b", tries the bare name early.
            size_t end = value.find_first_of("; ", start);
            if (end == std::string::npos) end = value.size();
            if (try_name(path_candidate(value.substr(start, end - start), name))) return true;
            if (end == value.size()) break;
            start = end + 1;
        }
    }
    return try_name(name);
}

int open_on_path(const std::string& name, bool text) {
    int slot = -1;
    search_path(name, [&](const std::string& candidate) {
        // Each candidate is opened for reading; the first that opens ends the search, and its slot
        // is returned, or -1 when none opened.
        slot = text ? open_in_slot(candidate, "r") : open_binary_in_slot(candidate, "r");
        return slot >= 0;
    });
    return slot;
}

}  // namespace korva
