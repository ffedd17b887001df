// Finding the target of GO, RETURN-FROM and THROW. GO and RETURN-FROM look
// for a marker in the lexical environment first, so only exit points that
// enclose them in the source qualify; the marker's frame must then still be
// active, which a closure outliving its block can no longer find.
#include "core/context.h"
#include "core/errors.h"
#include "core/registers.h"
#include "forms/exits.h"
#include "heap/vector_space.h"

namespace korva {

namespace {

// Entries of binding frames; a method frame (object . class) holds none.
template <typename Match>
int32_t find_marker_id(Match match) {
    realize_deferred_markers();
    for (CellRef env = LexicalEnvironment; consp(env); env = cdr(env)) {
        CellRef frame = car(env);
        if (!consp(frame) || type_byte(car(frame)) == Object) continue;
        for (CellRef p = frame; consp(p); p = cdr(p)) {
            CellRef entry = car(p);
            if (consp(entry) && fixnump(car(entry)) && match(cdr(entry))) return fixnum_value(car(entry));
        }
    }
    return 0;  // no frame has this identity
}

bool tag_list_holds(CellRef marker_rest, CellRef tag) {
    if (!consp(marker_rest)) return false;
    for (CellRef p = car(marker_rest); consp(p); p = cdr(p))
        if (car(p) == tag) return true;
    return false;
}

ContextFrame* active_frame(uint16_t kind, int32_t id) {
    for (ContextFrame* f = innermost_context; f; f = f->link)
        if ((f->kinds & kind) && f->id == id) return f;
    return nullptr;
}

}  // namespace

ExitTarget find_go_target(CellRef tag) {
    int32_t id = find_marker_id([tag](CellRef rest) { return tag_list_holds(rest, tag); });
    if (ContextFrame* f = active_frame(GoTarget, id)) {
        for (int i = 0; i < f->saved_remaining; ++i)
            if (f->saved_cursor[i] == tag) return ExitTarget{f, i + 1};
    }
    error_with_arg("no target for GO", tag);
}

ExitTarget find_block_target(CellRef name) {
    int32_t id = find_marker_id([name](CellRef rest) { return rest == name; });
    ContextFrame* f = active_frame(ReturnTarget, id);
    if (f && f->tag == name) return ExitTarget{f, ReturnTarget};
    error_with_arg("no target for RETURN", name);
}

ExitTarget find_catch_target(CellRef tag) {
    for (ContextFrame* f = innermost_context; f; f = f->link)
        if ((f->kinds & ThrowTarget) && f->tag == tag) return ExitTarget{f, ThrowTarget};
    error_no_arg("no target for THROW");
}

}  // namespace korva
