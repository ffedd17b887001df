/*
 * Keeps a stack of pending marker records. Each record pushes itself onto pending_markers when
 * made and leaves it when realized or destroyed. realize builds the block or tagbody marker and
 * splices it into the lexical frame captured at construction, behind any entries added since.
 */
#include "core/deferred_marker.h"

#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"

namespace korva {

DeferredMarker* pending_markers = nullptr;

// Captures the innermost lexical frame's current entries as tail_; a count_ of -1 marks a block
// record.
DeferredMarker::DeferredMarker(const ContextFrame& frame, CellRef name)
    : id_(frame.id),
      environment_(LexicalEnvironment),
      tail_(car(LexicalEnvironment)),
      name_(name),
      statements_(nullptr),
      count_(-1),
      next_(pending_markers) {
    pending_markers = this;
}

DeferredMarker::DeferredMarker(const ContextFrame& frame, const CellRef* statements, int count)
    : DeferredMarker(frame, NIL) {
    statements_ = statements;
    count_ = count;
}

// Records are realized or dropped innermost first, as they were made.
DeferredMarker::~DeferredMarker() {
    // Unlinks only if still at the head; realize has already taken a realized record off.
    if (pending_markers == this) pending_markers = next_;
}

void DeferredMarker::realize() {
    // Popped before any allocation, so the realize loop over pending_markers always advances.
    pending_markers = next_;
    Protected marker;
    if (count_ < 0) {
        marker = make_cons(make_integer(id_), name_);
    } else {
        for (int i = count_ - 1; i >= 0; --i)
            if (!consp(statements_[i])) marker = make_cons(statements_[i], marker);
        marker = make_cons(marker, NIL);
        marker = make_cons(make_integer(id_), marker);
    }
    // Entries are only ever pushed in front, so the tail is still there.
    CellRef entry = make_cons(marker, tail_);
    // Same splice as ContextFrame::realize_marker: at the head if nothing was pushed since, else
    // just before tail_.
    if (car(environment_) == tail_) {
        set_car(environment_, entry);
        return;
    }
    for (CellRef p = car(environment_); consp(p); p = cdr(p)) {
        if (cdr(p) == tail_) {
            set_cdr(p, entry);
            return;
        }
    }
}

}  // namespace korva
