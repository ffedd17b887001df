// File names on this host: "/" and "\" both separate directories, case is
// kept, full paths are absolute with "." and ".." resolved lexically.
#pragma once

#include <string>

namespace korva {

// The name with every "\" turned into "/", as the host file functions want it.
std::string host_file_name(const std::string& name);
// The absolute path of a name, or false when it cannot be formed (".." above
// the root, no current directory).
bool full_path(const std::string& name, std::string& out);
// True unless the name ends in "." followed by letters and digits only.
bool has_no_extension(const std::string& name);
// The name with its extension replaced by (or extended with) ".bak".
std::string backup_name(const std::string& name);
// Renames an existing file to its backup name, replacing an older backup.
// Anything but a regular file (a device, a FIFO) is left where it is, with
// success: it has no contents to keep.
bool make_backup(const std::string& name);
// Deletes a file; false when it is still there (access denied, a directory,
// a read-only file system). A name that names nothing is no failure.
bool delete_file(const std::string& name);

}  // namespace korva
