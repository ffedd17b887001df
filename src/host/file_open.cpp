#include "host/file_open.h"

#include <cstdlib>

#include "core/errors.h"
#include "host/file_names.h"
#include "heap/collector.h"
#include "streams/open_files.h"

namespace korva {

namespace {

int open_with_mode(const std::string& name, const std::string& mode, bool text) {
    int slot = allocate_slot();
    std::string path;
    if (!full_path(name, path)) path = name;
    // Files stay out of child programs run by SYSTEM.
    std::string host_mode = mode + (text ? "" : "b") + "e";
    std::FILE* file = std::fopen(host_file_name(name).c_str(), host_mode.c_str());
    if (!file) return -1;
    open_files[slot].handle = file;
    open_files[slot].name = path;
    open_files[slot].text = text;
    return slot;
}

std::string path_candidate(const std::string& entry, const std::string& name) {
    if (entry.empty()) return name;
    char last = entry.back();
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
    if (slot < 0) error_no_arg("too many open files");
    return slot;
}

int open_in_slot(const std::string& name, const std::string& mode) { return open_with_mode(name, mode, true); }

int open_binary_in_slot(const std::string& name, const std::string& mode) { return open_with_mode(name, mode, false); }

bool search_path(const std::string& name, const std::function<bool(const std::string&)>& try_name) {
    bool both_separators = name.find('/') != std::string::npos && name.find('\\') != std::string::npos;
    const char* search = std::getenv("KORVAPATH");
    if (!both_separators && search) {
        std::string value = search;
        size_t start = 0;
        for (;;) {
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
        slot = text ? open_in_slot(candidate, "r") : open_binary_in_slot(candidate, "r");
        return slot >= 0;
    });
    return slot;
}

}  // namespace korva
