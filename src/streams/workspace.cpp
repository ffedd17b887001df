#include "streams/workspace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "host/file_names.h"
#include "host/file_open.h"

namespace korva {

namespace {

// The whole of a regular file (or anything readable but a directory);
// false when it cannot be opened.
bool read_whole_file(const std::string& name, std::vector<uint8_t>& bytes) {
    if (name.find('\0') != std::string::npos) return false;
    int fd = open(host_file_name(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        close(fd);
        return false;
    }
    bytes.clear();
    size_t used = 0;
    bytes.resize(S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) + 1 : 65536);
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(used);
    return true;
}

}  // namespace

std::string image_file_name(const std::string& name) { return has_no_extension(name) ? name + ".wks" : name; }

WorkspaceFile read_workspace(const std::string& name) {
    WorkspaceFile file;
    std::vector<uint8_t> bytes;
    try {
        file.found = search_path(name, [&](const std::string& candidate) { return read_whole_file(candidate, bytes); });
    } catch (const std::bad_alloc&) {
        file.found = true;
        file.read.message = "insufficient memory - segment";
        return file;
    }
    if (file.found) file.read = read_image(std::move(bytes));
    return file;
}

}  // namespace korva
