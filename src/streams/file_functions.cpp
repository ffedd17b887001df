// Closing, positioning, measuring, naming and deleting files.
#include <climits>
#include <cstdio>
#include <string>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "host/file_names.h"
#include "streams/open_files.h"
#include "streams/stream_builtins.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"

namespace korva {

namespace {

std::string text_of(CellRef string) { return std::string(string_text(string), string_length(string)); }

// A string stream becomes a closed file stream in place, so every reference
// to it sees it closed.
void close_string_stream(CellRef stream) {
    cell_types[stream] = FileStream;
    store_u32(stream, 0, 0);
    store_u32(stream, 4, 0);
    set_stream_slot(stream, -1);
}

// False when the host refused bytes the stream had written.
bool close_stream_file(CellRef stream) {
    int slot = stream_slot(stream);
    set_pending_char(stream, 0);
    set_stream_slot(stream, -1);
    return close_slot(slot);
}

// An open file stream's slot: "file not open" for a closed one.
int open_slot_of(CellRef stream) {
    int slot = stream_slot(stream);
    if (slot == -1 || !slot_in_use(slot)) error_no_arg("file not open");
    return slot;
}

// Files past the FIXNUM range report their positions as floats, as any
// integer that outgrows 32 bits does.
CellRef position_value(long position) {
    return position <= INT32_MAX ? make_integer(static_cast<int32_t>(position)) : make_flonum(static_cast<double>(position));
}

bool seek(std::FILE* file, long offset, int whence) { return std::fseek(file, offset, whence) == 0; }

// Moves a file to :START, :END or a FIXNUM position inside it; false when
// the host cannot.
bool move_file_to(CellRef stream, CellRef position) {
    flush_written(stream);
    std::FILE* file = slot_handle(stream_slot(stream));
    if (position == sym::key_start) return seek(file, 0, SEEK_SET);
    if (position == sym::key_end) return seek(file, 0, SEEK_END);
    long here = std::ftell(file);
    long n = fixnum_value(position);
    bool end_found = seek(file, 0, SEEK_END);
    long length = end_found ? std::ftell(file) : -1;
    if (end_found && length >= 0 && (n < 0 || n > length)) {
        // Back where it was, so a pending character stays right.
        if (here >= 0) seek(file, here, SEEK_SET);
        error_with_arg("position outside of file", position);
    }
    return seek(file, n, SEEK_SET);
}

}  // namespace

CellRef lisp_close() {
    Protected stream(next_arg());
    check_no_more_args();
    if (unnamed_streamp(stream)) {
        close_string_stream(stream);
        return sym::t;
    }
    if (!file_streamp(stream)) bad_argument_type(stream);
    int slot = stream_slot(stream);
    if (slot == -1 || slot == ConsoleSlot) return NIL;
    if (!close_stream_file(stream)) error_with_arg("write failed", stream);
    return sym::t;
}

CellRef lisp_file_position() {
    Protected stream(next_arg_of_type(FileStream));
    CellRef position = more_args() ? next_arg() : UnboundMarker;
    check_no_more_args();
    // The console has no position: it is never sought.
    bool console = open_slot_of(stream) == ConsoleSlot;
    if (position == UnboundMarker) {
        long host = console ? -1 : std::ftell(slot_handle(stream_slot(stream)));
        long pos = host < 0 ? -1 : host - (pending_char(stream) != 0 ? 1 : 0);
        return pos < 0 ? NIL : position_value(pos);
    }
    if (position != sym::key_start && position != sym::key_end && !fixnump(position)) bad_argument_type(position);
    bool moved = !console && move_file_to(stream, position);
    set_pending_char(stream, 0);
    set_stream_flags(stream, stream_flags(stream) & ~(LastWasRead | LastWasWrite));
    return moved ? sym::t : NIL;
}

CellRef lisp_file_length() {
    Protected stream(next_arg_of_type(FileStream));
    check_no_more_args();
    int slot = open_slot_of(stream);
    if (slot == ConsoleSlot) return NIL;
    flush_written(stream);
    std::FILE* file = slot_handle(slot);
    long here = std::ftell(file);
    if (here < 0 || !seek(file, 0, SEEK_END)) return NIL;
    long length = std::ftell(file);
    if (!seek(file, here, SEEK_SET) || length < 0) return NIL;
    return position_value(length);
}

CellRef lisp_truename() {
    Protected argument(more_args() ? *arg_cursor : NIL);
    std::string name = text_of(next_filename_arg());
    check_no_more_args();
    std::string path;
    if (!full_path(name, path)) error_with_arg("strange file name", argument);
    return make_string_from_text(path);
}

CellRef lisp_delete_file() {
    Protected argument(more_args() ? *arg_cursor : NIL);
    std::string name = text_of(next_filename_arg());
    check_no_more_args();
    // Only an open stream on a file gets this far: it is closed first. Its
    // file is going away, so bytes it could not write do not matter.
    if (file_streamp(argument)) close_stream_file(argument);
    if (!delete_file(name)) error_with_arg("cannot delete file", argument);
    return sym::t;
}

}  // namespace korva
