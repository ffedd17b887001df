#include "host/transcript.h"

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "host/confinement.h"
#include "host/file_open.h"
#include "heap/vector_space.h"
#include "streams/open_files.h"

namespace korva {

// Keeps the transcript in one file slot, with -1 meaning none is open. Opening closes any earlier
// transcript first, and the first open also makes the exit actions close the transcript.
void close_transcript() {
    // Safe to call again: after closing, the slot is -1.
    if (transcript_slot < 0) return;
    close_slot(transcript_slot);
    transcript_slot = -1;
}

bool open_transcript(const std::string& name) {
    close_transcript();
    static bool closes_at_exit = false;
    if (!closes_at_exit) {
        add_exit_action(close_transcript);
        closes_at_exit = true;
    }
    // Mode "w" starts the file empty; a failed open leaves the slot negative, so nothing is
    // recorded.
    transcript_slot = open_in_slot(name, "w");
    return transcript_slot >= 0;
}

CellRef lisp_dribble() {
    refuse_when_confined();
    if (!more_args()) {
        check_no_more_args();
        // DRIBBLE with no name only ends the transcript.
        close_transcript();
        return NIL;
    }
    CellRef name = next_filename_arg();
    check_no_more_args();
    return open_transcript(std::string(string_text(name), string_length(name))) ? sym::t : NIL;
}

}  // namespace korva
