/*
 * Keeps one process-wide root path: confine_to_directory sets it from realpath, path_allowed
 * compares a name's full path against it, and an empty root means no confinement is in force.
 */
#include "host/confinement.h"

#include <climits>
#include <cstdlib>

#include "core/errors.h"
#include "host/file_names.h"

namespace korva {

namespace {

std::string confinement_root;  // empty: not confined

}  // namespace

void confine_to_directory(const std::string& directory) {
    char real[PATH_MAX];
    if (!realpath(directory.c_str(), real)) fatal_error("can't confine to " + directory);
    confinement_root = real;
}

bool confined() { return !confinement_root.empty(); }

void end_confinement() { confinement_root.clear(); }

bool path_allowed(const std::string& name) {
    if (!confined()) return true;
    std::string path;
    if (!full_path(name, path)) return false;
    // The path must lie strictly below the root: with root "/tmp/box", "/tmp/box/a" passes, while
    // "/tmp/box" itself and "/tmp/boxer/a" fail on the size test or the separator test.
    return path.size() > confinement_root.size() && path.compare(0, confinement_root.size(), confinement_root) == 0 &&
           path[confinement_root.size()] == '/';
}

void refuse_when_confined() {
    if (confined()) error_no_arg("refused while confined");
}

}  // namespace korva
