/*
 * Keeps the console history newest first; accept shifts older lines down and drops the twentieth.
 */
#include "host/line_history.h"

namespace korva {

LineHistory history;

void LineHistory::accept(const std::string& line) {
    int compared = recall < 0 ? 0 : recall;
    // With nothing recalled, the newest line is compared, so an immediate repeat stores nothing.
    if (count > 0 && compared < count && line == lines[compared]) {
        if (recall >= 0) --recall;
        return;
    }
    if (line.empty()) return;
    for (int i = HistoryLines - 1; i > 0; --i) lines[i] = std::move(lines[i - 1]);
    lines[0] = line;
    if (count < HistoryLines) ++count;
    recall = -1;
}

void LineHistory::clear() {
    for (auto& l : lines) l.clear();
    count = 0;
    recall = -1;
}

}  // namespace korva
