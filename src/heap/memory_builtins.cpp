/*
 * Implements the heap-control built-ins and the report printed around each collection.
 * install_collection_report plugs report_start and report_finish into the collector's observers.
 * When *GC-FLAG* is set, report_start writes the total cell count to *DEBUG-IO*. report_finish
 * first calls *GC-HOOK* with the total and free counts, then closes the line with the free count.
 * GC, EXPAND, ALLOC and ROOM read or tune the heap counters and segment sizes. SAVE and RESTORE
 * share image_name_arg to name the image file, and RESTORE ends by throwing a WorkspaceRestore
 * rather than returning.
 */
#include "heap/memory_builtins.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/arg_fetch.h"
#include "core/arg_stack.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "host/confinement.h"
#include "reader/printer.h"
#include "streams/image_writer.h"
#include "streams/stream_io.h"
#include "streams/workspace.h"

namespace korva {

namespace {

// Formats a single long into a 64-byte buffer; snprintf truncates anything longer, so the result
// is always terminated.
std::string formatted(const char* format, long value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Collections run while NIL itself is being made, and before *GC-FLAG* has a
// value: test the handle, then the value.
bool gc_flag_set() {
    if (sym::gc_flag == NIL) return false;
    CellRef value = slot(sym::gc_flag, 0);
    // A symbol that exists but has no value yet reads as UnboundMarker; that value and NIL both
    // leave the report off.
    return value != NIL && value != UnboundMarker;
}

void report_start() {
    if (!gc_flag_set()) return;
    // The line is left open here; report_finish completes it, giving for example "[ gc: total
    // 20000, 15000 free ]".
    Protected stream(slot(sym::debug_io, 0));
    fresh_line(stream);
    write_text(stream, formatted("[ gc: total %ld, ", heap.total_cells));
}

// Set while the hook's binding is being made: that binding allocates, and a
// collection there must not call the hook before it is bound to NIL.
bool binding_hook = false;

// Sets binding_hook only around bind_special, and clears it even when the binding exits by an
// exception.
class BindingHook {
public:
    BindingHook() { binding_hook = true; }
    ~BindingHook() { binding_hook = false; }
};

// The hook runs with itself bound to NIL, so its own allocations do not call
// it again; an exit out of it leaves the collection complete.
void call_hook() {
    if (sym::gc_hook == NIL || binding_hook) return;
    CellRef hook = slot(sym::gc_hook, 0);
    if (hook == NIL || hook == UnboundMarker) return;
    // Records the dynamic bindings as they were before the hook's own binding, so
    // undo_dynamic_bindings(mark) removes exactly that binding after the call.
    CellRef mark = DynamicBindings;
    Protected function(hook);
    {
        BindingHook binding;
        bind_special(sym::gc_hook, NIL);
    }
    // Builds a two-argument frame: the total and free cell counts, narrowed to int32_t.
    CellRef* base = open_frame(function);
    push_arg(make_integer(static_cast<int32_t>(heap.total_cells)));
    push_arg(make_integer(static_cast<int32_t>(heap.free_cells)));
    close_frame(base, 2);
    ArgCursorGuard cursor;
    apply_frame(2);
    // Reached only when the hook returns normally.
    undo_dynamic_bindings(mark);
}

void report_finish() {
    // The hook runs before the free count is written, so anything it prints lands between "total
    // N, " and "N free ]".
    call_hook();
    if (gc_flag_set()) write_text(slot(sym::debug_io, 0), formatted("%ld free ]\n", heap.free_cells));
}

// The image file named by the one argument, ".wks" added when it has no
// extension.
std::string image_name_arg() {
    // Takes exactly one filename argument. The length limit is checked against the name after
    // image_file_name has expanded it, and the error reports that expanded name.
    CellRef name = next_filename_arg();
    check_no_more_args();
    std::string file = image_file_name(std::string(string_text(name), string_length(name)));
    if (file.size() > static_cast<size_t>(MaxFileNameLength)) error_with_arg("file name too long", make_string_from_text(file));
    return file;
}

}  // namespace

void install_collection_report() {
    collector_observers.collection_starting = report_start;
    collector_observers.collection_finished = report_finish;
}

// Takes no arguments, always returns NIL.
CellRef lisp_gc() {
    check_no_more_args();
    collect_garbage();
    return NIL;
}

// The count defaults to 1. The loop stops at the first segment that cannot be added, so the result
// is the number actually added: (EXPAND 5) with room for only 3 returns 3, and a count of 0 or
// less adds none.
CellRef lisp_expand() {
    int n = 1;
    if (more_args()) n = fixnum_value(next_fixnum_arg());
    check_no_more_args();
    int added = 0;
    while (added < n && add_cell_segment()) ++added;
    return make_integer(added);
}

// Sets the cell segment size, clamped to 1000..7278, and returns the previous value. An optional
// second argument sets the vector segment size, clamped to 1000..16379. For example (ALLOC 500)
// stores 1000. Only segments added later use the new sizes.
CellRef lisp_alloc() {
    int n = fixnum_value(next_fixnum_arg());
    if (more_args()) {
        int m = fixnum_value(next_fixnum_arg());
        check_no_more_args();
        vector_segment_size = std::clamp(m, 1000, 16379);
    }
    int previous = heap.cells_per_segment;
    heap.cells_per_segment = std::clamp(n, 1000, 7278);
    return make_integer(previous);
}

// Writes to *STANDARD-OUTPUT*. The "Vector" figures count words, and the time is whole seconds,
// truncated from milliseconds, so 2500 ms shows as 2.
CellRef lisp_room() {
    if (more_args()) next_arg();
    check_no_more_args();
    VectorTotals totals = vector_totals();
    Protected stream(slot(sym::standard_output, 0));
    std::string text = formatted("Nodes:       %7ld  ", heap.total_cells) +
                       formatted("Free nodes:  %7ld  ", heap.free_cells) +
                       formatted("Segments:  %4ld\n", heap.cell_segment_count) +
                       formatted("Vector nodes:%7ld  ", totals.used_words) +
                       formatted("Vector free: %7ld  ", totals.free_words) +
                       formatted("Vector segs:%3ld\n", vector_segment_count()) +
                       formatted("Allocate:    %7ld  ", heap.cells_per_segment) +
                       formatted("Vec Allocate:%7ld  ", vector_segment_size) +
                       formatted("Total:  %7ld\n", heap.total_bytes) +
                       formatted("Collections: %7ld  ", heap.collections) +
                       formatted("Time (sec):   %6ld\n", heap.collection_time_ms / 1000);
    write_text(stream, text);
    return NIL;
}

// T when save_image succeeds, NIL otherwise.
CellRef lisp_save() { return save_image(image_name_arg()) ? sym::t : NIL; }

CellRef lisp_restore() {
    std::string name = image_name_arg();
    // Checked after the argument is parsed, so a bad name is reported before confinement refuses
    // the restore.
    refuse_when_confined();
    WorkspaceFile file = read_workspace(name);
    if (!file.found || file.read.status == ImageRead::WrongFormat) return NIL;
    if (file.read.status == ImageRead::Damaged) error_with_arg(file.read.message, make_string_from_text(name));
    // Carries the loaded image out of every pending frame to the top level.
    throw WorkspaceRestore{file.read.image};
}

}  // namespace korva
