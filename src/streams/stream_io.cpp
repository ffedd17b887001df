#include "streams/stream_io.h"

#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "host/console.h"
#include "host/keyboard.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"

namespace korva {

uint32_t output_counter = 0;

namespace {

int take_from_queue(CellRef stream) {
    CellRef head = queue_head(stream);
    if (head == NIL) return EndOfFile;
    if (!consp(head) || type_byte(car(head)) != Character) error_with_arg("bad stream", stream);
    int code = character_code(car(head));
    set_queue_head(stream, cdr(head));
    if (cdr(head) == NIL) set_queue_tail(stream, NIL);
    return code;
}

int peek_queue(CellRef stream) {
    CellRef head = queue_head(stream);
    if (head == NIL) return EndOfFile;
    if (!consp(head) || type_byte(car(head)) != Character) error_with_arg("bad stream", stream);
    return character_code(car(head));
}

void append_to_queue(CellRef stream, int code) {
    ProtectGuard guard(stream);
    CellRef cell = make_cons(make_character(code & 255), NIL);
    if (queue_tail(stream) == NIL) {
        set_queue_head(stream, cell);
    } else {
        set_cdr(queue_tail(stream), cell);
    }
    set_queue_tail(stream, cell);
}

void push_on_queue(CellRef stream, int code) {
    ProtectGuard guard(stream);
    CellRef cell = make_cons(make_character(code & 255), queue_head(stream));
    set_queue_head(stream, cell);
    if (queue_tail(stream) == NIL) set_queue_tail(stream, cell);
}

// A text file reads a CR immediately followed by an LF as the LF alone.
int read_host_byte(int slot) {
    std::FILE* file = slot_handle(slot);
    if (!file) return EndOfFile;
    int c = getc_unlocked(file);
    if (c == EOF) {
        // The end is not final: a file can grow, a FIFO get a new writer.
        // Clearing also keeps the error flag for refused writes alone.
        clearerr_unlocked(file);
        return EndOfFile;
    }
    if (c == '\r' && open_files[slot].text) {
        int next = getc_unlocked(file);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, file);
        clearerr_unlocked(file);
    }
    return c;
}

int get_file_char(CellRef stream) {
    int pending = pending_char(stream);
    if (pending != 0) {
        set_pending_char(stream, 0);
        return pending;
    }
    int slot = stream_slot(stream);
    if (slot == -1 || !slot_in_use(slot)) error_with_arg("can't read closed stream", stream);
    if (slot == ConsoleSlot) return console_read();
    uint8_t flags = stream_flags(stream);
    if (!(flags & Readable)) error_with_arg("can't read write-only file stream", stream);
    if (!(flags & LastWasRead)) {
        // The host library needs a seek between a write and a read.
        if (flags & LastWasWrite) {
            flush_written(stream);
            std::fseek(slot_handle(slot), 0, SEEK_CUR);
        }
        set_stream_flags(stream, static_cast<uint8_t>((flags & ~LastWasWrite) | LastWasRead));
    }
    return read_host_byte(slot);
}

void put_file_char(CellRef stream, int code) {
    int slot = stream_slot(stream);
    if (slot == -1 || !slot_in_use(slot)) error_with_arg("can't write closed stream", stream);
    if (slot == ConsoleSlot) {
        console_write(code);
        return;
    }
    uint8_t flags = stream_flags(stream);
    if (!(flags & Writable)) error_with_arg("can't write read-only file stream", stream);
    std::FILE* file = slot_handle(slot);
    if (!(flags & LastWasWrite)) {
        // A pending character was read ahead: step back over it.
        if (flags & LastWasRead) {
            long back = pending_char(stream) != 0 ? -1 : 0;
            set_pending_char(stream, 0);
            std::fseek(file, back, SEEK_CUR);
        }
        set_stream_flags(stream, static_cast<uint8_t>((flags & ~LastWasRead) | LastWasWrite));
        set_stream_cell_column(stream, 0);
    }
    set_stream_cell_column(stream, code == '\n' ? 0 : stream_cell_column(stream) + 1);
    // The host keeps the bytes in a buffer: a refusal shows at the write that
    // empties it, or at the flush before a seek or a close.
    if (putc_unlocked(code & 255, file) == EOF) {
        clearerr_unlocked(file);  // reported once
        error_with_arg("write failed", stream);
    }
}

}  // namespace

namespace {

// A line without end (a device) can still be interrupted.
constexpr long CharactersPerBreakCheck = 1 << 16;

// The slot of a file stream that get_char would read straight from its host
// file, or -1.
int slot_read_directly(CellRef stream) {
    if (!file_streamp(stream) || pending_char(stream) != 0 || !(stream_flags(stream) & LastWasRead)) return -1;
    int slot = stream_slot(stream);
    return slot_in_use(slot) && slot != ConsoleSlot ? slot : -1;
}

}  // namespace

long read_line(CellRef stream, std::string& line, size_t limit) {
    ProtectGuard guard(stream);
    int c = get_char(stream);
    if (c == EndOfFile) return -1;
    long length = 0;
    int slot = slot_read_directly(stream);
    for (; c != EndOfFile && c != '\n'; c = slot >= 0 ? read_host_byte(slot) : get_char(stream)) {
        if (line.size() < limit) line += static_cast<char>(c);
        if (++length % CharactersPerBreakCheck == 0) {
            check_break();
            slot = slot_read_directly(stream);  // a break loop may have used the stream
        }
    }
    return length;
}

void flush_written(CellRef stream) {
    if (!(stream_flags(stream) & LastWasWrite)) return;
    std::FILE* file = slot_handle(stream_slot(stream));
    // The error flag also holds a refusal met by a flush of every file (as
    // before SYSTEM runs a command).
    if (file && (std::fflush(file) != 0 || std::ferror(file))) {
        std::clearerr(file);
        error_with_arg("write failed", stream);
    }
}

int get_char(CellRef stream) {
    if (stream == NIL) return EndOfFile;
    if (unnamed_streamp(stream)) return take_from_queue(stream);
    if (file_streamp(stream)) return get_file_char(stream);
    error_with_arg("bad stream", stream);
}

void unget_char(CellRef stream, int code) {
    if (stream == NIL || code == EndOfFile) return;
    if (unnamed_streamp(stream)) {
        push_on_queue(stream, code);
    } else if (file_streamp(stream)) {
        set_pending_char(stream, code & 255);
    } else {
        error_with_arg("bad stream", stream);
    }
}

int peek_char(CellRef stream) {
    if (stream == NIL) return EndOfFile;
    if (unnamed_streamp(stream)) return peek_queue(stream);
    if (!file_streamp(stream)) error_with_arg("bad stream", stream);
    int code = get_file_char(stream);
    if (code != EndOfFile) set_pending_char(stream, code & 255);
    return code;
}

void put_char(CellRef stream, int code) {
    ++output_counter;
    if (stream == NIL) return;
    if (unnamed_streamp(stream)) {
        append_to_queue(stream, code);
    } else if (file_streamp(stream)) {
        put_file_char(stream, code);
    } else {
        error_with_arg("bad stream", stream);
    }
}

void flush_console_input() {
    if (sym::terminal_io != NIL) {
        CellRef terminal = slot(sym::terminal_io, 0);
        if (file_streamp(terminal)) set_pending_char(terminal, 0);
    }
    console_reset_line();
}

}  // namespace korva
