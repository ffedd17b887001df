#include "host/library_path.h"

#include <cstdlib>

#ifndef KORVA_LIBRARY_FROM_BIN
#define KORVA_LIBRARY_FROM_BIN "../share/korva/lib"
#endif

namespace korva {

namespace {

// The directory of the running program with links resolved, so a link to an
// installed korva still finds the library of the tree it belongs to.
std::string program_directory() {
    char* path = realpath("/proc/self/exe", nullptr);
    if (!path) return "";
    std::string text = path;
    std::free(path);
    size_t slash = text.rfind('/');
    return slash == std::string::npos ? "" : text.substr(0, slash);
}

}  // namespace

const std::vector<std::string>& library_directories() {
    static const std::vector<std::string> directories = [] {
        std::vector<std::string> list;
        std::string here = program_directory();
        if (!here.empty()) {
            list.push_back(here + "/" + KORVA_LIBRARY_FROM_BIN);
            list.push_back(here + "/lib");
        }
        return list;
    }();
    return directories;
}

}  // namespace korva
