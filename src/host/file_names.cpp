/*
 * Turns Lisp file names into host paths: backslashes become slashes, and full_path forms an
 * absolute path purely from the text and the current directory, without looking at the file
 * system. The backup and delete helpers consult path_allowed before they rename or unlink
 * anything.
 */
#include "host/file_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "host/confinement.h"

namespace korva {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// getcwd is retried with a buffer twice as large while it reports ERANGE; any other failure gives
// false.
bool current_directory(std::string& out) {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) {
            out = buffer.data();
            return true;
        }
        if (errno != ERANGE) return false;
        buffer.resize(buffer.size() * 2);
    }
}

// Either separator splits, and empty parts are dropped, so "a//b/" gives "a" and "b" and a leading
// separator leaves no trace.
std::vector<std::string> components_of(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (is_separator(c)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

std::string host_file_name(const std::string& name) {
    std::string result = name;
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

bool full_path(const std::string& name, std::string& out) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    std::string start;
    // Only a name beginning with a separator is absolute; any other name starts from the current
    // directory's components.
    if (!is_separator(name[0]) && !current_directory(start)) return false;
    std::vector<std::string> resolved;
    for (const std::string& part : components_of(start)) resolved.push_back(part);
    for (const std::string& part : components_of(name)) {
        if (part == ".") continue;
        if (part == "..") {
            // ".." at the root is a failure rather than staying at the root: "/.." gives false.
            if (resolved.empty()) return false;
            resolved.pop_back();
            continue;
        }
        resolved.push_back(part);
    }
    out.clear();
    for (const std::string& part : resolved) {
        out += '/';
        out += part;
    }
    // A name that resolves to no components, such as "/.", becomes "/".
    if (out.empty()) out = "/";
    return true;
}

// Scans back from the end: a "." reached across letters and digits only means an extension, any
// other character first means none. "a.lsp" and "a." give false; "a.b/c" and "a-b" give true.
bool has_no_extension(const std::string& name) {
    for (size_t i = name.size(); i > 0; --i) {
        char c = name[i - 1];
        if (c == '.') return false;
        if (!std::isalnum(static_cast<unsigned char>(c))) return true;
    }
    return true;
}

// The scan stops at the last "." or separator: "dir/x.lsp" gives "dir/x.bak", "dir.d/x" gives
// "dir.d/x.bak", and "x.bak" gives itself.
std::string backup_name(const std::string& name) {
    size_t i = name.size();
    while (i > 0 && name[i - 1] != '.' && !is_separator(name[i - 1])) --i;
    if (i > 0 && name[i - 1] == '.') return name.substr(0, i - 1) + ".bak";
    return name + ".bak";
}

bool make_backup(const std::string& name) {
    // Both the file and its backup must lie inside the confinement.
    if (!path_allowed(name) || !path_allowed(backup_name(name))) return false;
    std::string file = host_file_name(name), backup = host_file_name(backup_name(name));
    struct stat original, old_backup;
    // A missing or unreadable file is a failure; there is nothing to back up.
    if (stat(file.c_str(), &original) != 0) return false;
    // A device has no contents to keep, and renaming it would take it away
    // from every other program.
    if (!S_ISREG(original.st_mode)) return true;
    // "x.bak" is its own backup name: replacing it would lose the only copy.
    if (stat(backup.c_str(), &old_backup) == 0 && old_backup.st_dev == original.st_dev &&
        old_backup.st_ino == original.st_ino)
        return false;
    // The rename replaces an older backup in one step, so a failure keeps it.
    return std::rename(file.c_str(), backup.c_str()) == 0;
}

bool delete_file(const std::string& name) {
    if (name.find('\0') != std::string::npos) return true;  // no host file has such a name
    if (!path_allowed(name)) return false;
    if (unlink(host_file_name(name).c_str()) == 0) return true;
    // Failures meaning the name names no file count as success; others such as EACCES, EISDIR or
    // EROFS give false.
    return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
}

}  // namespace korva
