// The console's 20-line history, newest first, and the recall index.
#pragma once

#include <string>

namespace korva {

constexpr int HistoryLines = 20;

struct LineHistory {
    std::string lines[HistoryLines];
    int count = 0;
    int recall = -1;  // the line being recalled, -1 when none

    // Records an accepted line: a repeat of the line under the recall index
    // only moves the index one step newer.
    void accept(const std::string& line);
    void clear();
};

extern LineHistory history;

}  // namespace korva
