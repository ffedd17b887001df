// OPEN: what to do with an existing file and with a missing one.
#include <cstdio>
#include <string>

#include "core/arg_fetch.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "host/file_names.h"
#include "host/file_open.h"
#include "streams/open_files.h"
#include "streams/stream_builtins.h"
#include "streams/stream_cell.h"

namespace korva {

namespace {

// Backup is the default, and :RENAME and :NEW-VERSION also select it; Supersede covers both
// :SUPERSEDE and :RENAME-AND-DELETE.
enum class IfExists { Backup, Nil, Error, Overwrite, Append, Supersede };
enum class IfMissing { Nil, Error, Create };

// Flags start as Readable; a probe sets them to 0, so the resulting stream can neither read nor
// write.
struct OpenRequest {
    uint8_t flags = Readable;
    bool binary = false;
    bool probe = false;
    IfExists if_exists = IfExists::Backup;
    IfMissing if_missing = IfMissing::Error;
};

[[noreturn]] void invalid_argument(CellRef value) { error_with_arg("invalid argument", value); }

void take_direction(OpenRequest& r, bool given, CellRef direction) {
    if (!given || direction == sym::key_input) {
        r.flags = Readable;
    } else if (direction == sym::key_output) {
        r.flags = Writable;
    } else if (direction == sym::key_io) {
        r.flags = Readable | Writable;
    } else if (direction == sym::key_probe) {
        r.flags = 0;
        r.probe = true;
    } else {
        invalid_argument(direction);
    }
}

// A probe still opens the file in binary mode when FIXNUM is given, but its flags stay 0.
void take_element_type(OpenRequest& r, bool given, CellRef type) {
    if (given && type == sym::fixnum) {
        r.binary = true;
        if (!r.probe) r.flags |= BinaryStream;
    } else if (given && type != sym::character) {
        invalid_argument(type);
    }
}

// Only a stream that writes looks at :IF-EXISTS.
void take_if_exists(OpenRequest& r, bool given, CellRef value) {
    if (!given || !(r.flags & Writable)) return;
    if (value == sym::key_rename || value == sym::key_new_version) {
        r.if_exists = IfExists::Backup;
    } else if (value == NIL) {
        r.if_exists = IfExists::Nil;
    } else if (value == sym::key_error) {
        r.if_exists = IfExists::Error;
    } else if (value == sym::key_overwrite) {
        r.if_exists = IfExists::Overwrite;
    } else if (value == sym::key_append) {
        r.if_exists = IfExists::Append;
    } else if (value == sym::key_supersede || value == sym::key_rename_and_delete) {
        r.if_exists = IfExists::Supersede;
    } else {
        invalid_argument(value);
    }
}

void take_if_does_not_exist(OpenRequest& r, bool given, CellRef value) {
    if (given) {
        if (value == NIL) {
            r.if_missing = IfMissing::Nil;
        } else if (value == sym::key_error) {
            r.if_missing = IfMissing::Error;
        } else if (value == sym::key_create) {
            r.if_missing = IfMissing::Create;
        } else {
            invalid_argument(value);
        }
        return;
    }
    // Defaults, traced: :OUTPUT with the default Backup gives Create; :INPUT gives Error; :PROBE
    // gives Nil; :OUTPUT with :APPEND or :OVERWRITE gives Error.
    bool writable = r.flags & Writable;
    bool in_place = r.if_exists == IfExists::Overwrite || r.if_exists == IfExists::Append;
    if ((!writable && !r.probe) || (writable && in_place)) {
        r.if_missing = IfMissing::Error;
    } else {
        r.if_missing = writable ? IfMissing::Create : IfMissing::Nil;
    }
}

// Order matters: the direction must be known before the element type, which tests probe, and
// :IF-EXISTS must be known before the :IF-DOES-NOT-EXIST default, which depends on it.
OpenRequest take_open_keywords() {
    CellRef direction = NIL, type = NIL, if_exists = NIL, if_missing = NIL;
    bool has_direction = take_keyword_arg(sym::key_direction, &direction);
    bool has_type = take_keyword_arg(sym::key_element_type, &type);
    bool has_if_exists = take_keyword_arg(sym::key_if_exists, &if_exists);
    bool has_if_missing = take_keyword_arg(sym::key_if_does_not_exist, &if_missing);
    check_other_keys();
    OpenRequest r;
    take_direction(r, has_direction, direction);
    take_element_type(r, has_type, type);
    take_if_exists(r, has_if_exists, if_exists);
    take_if_does_not_exist(r, has_if_missing, if_missing);
    return r;
}

}  // namespace

CellRef lisp_open() {
    // The original argument is kept for error messages before next_filename_arg moves the cursor
    // past it.
    Protected filespec(more_args() ? *arg_cursor : NIL);
    CellRef name_string = next_filename_arg();
    std::string name(string_text(name_string), string_length(name_string));
    OpenRequest r = take_open_keywords();
    auto open_slot = [&](const char* mode) {
        return r.binary ? open_binary_in_slot(name, mode) : open_in_slot(name, mode);
    };
    // The cell is made before any file is opened, so that running out of
    // cells cannot leave a slot taken.
    Protected stream(new_file_stream(-1, r.flags));
    bool writable = r.flags & Writable;
    // Existence is tested by opening the file. A writable stream uses "r+", so Overwrite and
    // Append keep this handle without opening it again.
    int slot = open_slot(writable ? "r+" : "r");
    if (slot < 0) {
        // With Create, control falls through to the creation step below.
        if (r.if_missing == IfMissing::Nil) return NIL;
        if (r.if_missing == IfMissing::Error) error_with_arg("file does not exist", filespec);
    } else if (writable) {
        switch (r.if_exists) {
            case IfExists::Nil: close_slot(slot); return NIL;
            case IfExists::Error: close_slot(slot); error_with_arg("file exists", filespec);
            // The existing file is closed and moved aside by make_backup, and slot -1 forces a
            // fresh file below.
            case IfExists::Backup:
                close_slot(slot);
                slot = -1;
                if (!make_backup(name)) error_no_arg("couldn't create backup file");
                break;
            case IfExists::Overwrite: break;
            // Append keeps the "r+" handle and only moves the position to the end.
            case IfExists::Append: std::fseek(slot_handle(slot), 0, SEEK_END); break;
            case IfExists::Supersede:
                close_slot(slot);
                slot = -1;
                break;
        }
    }
    if (slot < 0) {
        // After a backup the old contents stay under the backup name even
        // when this fails.
        slot = open_slot((r.flags & Readable) ? "w+" : "w");
        if (slot < 0) error_with_arg("couldn't create file", filespec);
    }
    // A probe only tests the file and returns a stream with slot -1, so any read or write on it
    // reports a closed stream.
    if (r.probe) {
        close_slot(slot);
        slot = -1;
    }
    // The slot is stored last in the cell made at the start.
    set_stream_slot(stream, slot);
    return stream;
}

}  // namespace korva
