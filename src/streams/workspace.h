// Workspace images as SAVE, RESTORE and start-up see them: names, finding and
// reading the file, and the way back to the top level.
#pragma once

#include <memory>
#include <string>

#include "streams/image_reader.h"

namespace korva {

constexpr const char* DefaultWorkspace = "korva.wks";

// The name with ".wks" appended when it has no extension.
std::string image_file_name(const std::string& name);

struct WorkspaceFile {
    bool found = false;  // false: no file of that name along KORVAPATH
    ImageRead read;
};

// Finds the image along KORVAPATH and reads and checks all of it into a heap
// beside the running one.
WorkspaceFile read_workspace(const std::string& name);

// Thrown by RESTORE with a checked image. Unlike the exits of Lisp code,
// nothing stops it on its way: it leaves every native frame, whose guards put
// their state back into the old heap, up to the top level, which installs the
// image. During start-up it ends the program.
struct WorkspaceRestore {
    std::shared_ptr<ImageContents> image;
};

}  // namespace korva
