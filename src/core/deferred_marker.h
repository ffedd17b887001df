// Block and tagbody markers put off until someone looks at the lexical
// environment. Every named closure call, block, loop pass and tagbody makes
// an exit point whose marker belongs in its lexical frame, yet most are left
// without anything looking for it: RETURN-FROM or GO searching, a closure
// capturing the environment, the evaluation hook receiving it. Those call
// realize_deferred_markers first, which puts every pending marker into its
// frame at the place it would have had, so the environment is then exactly
// as if each marker had been made at once.
#pragma once

#include "core/context.h"
#include "heap/cell.h"

namespace korva {

class DeferredMarker {
public:
    // The block marker (identity . name) of the frame, for the innermost
    // lexical frame as it is now.
    DeferredMarker(const ContextFrame& frame, CellRef name);
    // The tagbody marker (identity tags), the tags being the statements that
    // are not conses.
    DeferredMarker(const ContextFrame& frame, const CellRef* statements, int count);
    ~DeferredMarker();
    DeferredMarker(const DeferredMarker&) = delete;
    DeferredMarker& operator=(const DeferredMarker&) = delete;

    void realize();
    // The collector marks what a pending record holds.
    template <typename Mark>
    void mark_held(Mark mark) const {
        mark(environment_);
        mark(tail_);
        mark(name_);
    }
    DeferredMarker* next() const { return next_; }

private:
    int32_t id_;
    CellRef environment_;  // the environment whose innermost frame takes the marker
    CellRef tail_;         // that frame's entries when the marker was due
    CellRef name_;
    const CellRef* statements_;
    int count_;            // -1 for a block marker
    DeferredMarker* next_;
};

extern DeferredMarker* pending_markers;

inline void realize_deferred_markers() {
    if (pending_markers) {
        for (DeferredMarker* m = pending_markers; m; m = pending_markers) m->realize();
    }
}

}  // namespace korva
