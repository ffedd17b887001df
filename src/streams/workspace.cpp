/*
 * Resolves a workspace name to an image file and reads it. read_workspace lets search_path try
 * each candidate through open_image and keeps the first descriptor that opens. It then reads the
 * image from that descriptor and closes it.
 */
#include "streams/workspace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/file_names.h"
#include "host/file_open.h"

namespace korva {

namespace {

// An open file to read an image from: anything readable but a directory.
int open_image(const std::string& name) {
    if (name.find('\0') != std::string::npos) return -1;
    int fd = open(host_file_name(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info;
    // The open used O_NONBLOCK so that a FIFO cannot hang it; setting the flags to O_RDONLY clears
    // that flag before the image is read.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string image_file_name(const std::string& name) { return has_no_extension(name) ? name + ".wks" : name; }

WorkspaceFile read_workspace(const std::string& name) {
    WorkspaceFile file;
    int fd = -1;
    file.found = search_path(name, [&](const std::string& candidate) { return (fd = open_image(candidate)) >= 0; });
    if (!file.found) return file;
    file.read = read_image_file(fd);
    close(fd);
    return file;
}

}  // namespace korva
