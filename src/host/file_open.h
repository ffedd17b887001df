// Opening host files in slots of the open-file table.
#pragma once

#include <functional>
#include <string>

namespace korva {

// The lowest free slot, or -1 when every slot is taken.
int free_slot();
// The lowest free slot; when none is free a collection runs first (it closes
// the files of unreachable streams), then "too many open files".
int allocate_slot();
// Open in text or binary mode with a host mode ("r", "w", "r+", "a", ...);
// the slot, or -1 when the host refuses (the slot stays free).
int open_in_slot(const std::string& name, const std::string& mode);
int open_binary_in_slot(const std::string& name, const std::string& mode);
// Calls try_name with each name the search along KORVAPATH tries (the name
// as given last) until one call returns true; false when none did.
bool search_path(const std::string& name, const std::function<bool(const std::string&)>& try_name);
// Open for reading along the directories of KORVAPATH, the name as given last.
int open_on_path(const std::string& name, bool text);

}  // namespace korva
