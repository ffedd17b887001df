/*
 * These functions implement the argument-cursor protocol. Each next_*_arg checks that an argument
 * remains and that its type fits, and only then lowers args_remaining and advances arg_cursor, so
 * a rejected argument stays unread. The keyword helpers treat the remaining arguments as
 * keyword/value pairs. take_keyword_arg moves the pairs that match in front of the cursor and
 * consumes them, and check_other_keys then rejects any pairs still left unless :ALLOW-OTHER-KEYS
 * has a non-NIL value. take_test_arg and take_key_arg build the :TEST, :TEST-NOT and :KEY
 * conventions on take_keyword_arg.
 */
#include "core/arg_fetch.h"

#include <algorithm>
#include <vector>

#include "core/errors.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"

namespace korva {

void bad_argument_type(CellRef argument) { error_with_arg("bad argument type", argument); }

void too_few_arguments() { error_no_arg("too few arguments"); }

CellRef next_arg_of_type(CellType type) {
    if (args_remaining < 1) error_no_arg("too few arguments");
    if (type_byte(*arg_cursor) != type) bad_argument_type(*arg_cursor);
    --args_remaining;
    return *arg_cursor++;
}

CellRef next_list_arg() {
    if (args_remaining < 1) error_no_arg("too few arguments");
    if (!listp(*arg_cursor)) bad_argument_type(*arg_cursor);
    --args_remaining;
    return *arg_cursor++;
}

// NIL resolves to slot 0 of *STANDARD-OUTPUT* or *STANDARD-INPUT*, chosen by for_output. T
// resolves to slot 0 of *TERMINAL-IO*. A file stream or an unnamed stream is returned as given.
CellRef next_stream_arg(bool for_output) {
    if (args_remaining < 1) error_no_arg("too few arguments");
    CellRef arg = *arg_cursor;
    CellRef stream = arg;
    if (arg == NIL) {
        stream = slot(for_output ? sym::standard_output : sym::standard_input, 0);
    } else if (arg == sym::t) {
        stream = slot(sym::terminal_io, 0);
    } else if (type_byte(arg) == FileStream) {
        // The slot is stored in 16 bits. Read as signed, -1 marks a file stream with no open file.
        if (static_cast<int16_t>(load_u16(arg, payload::FileSlot)) == -1) error_no_arg("file not open");
    } else if (type_byte(arg) != UnnamedStream) {
        bad_argument_type(arg);
    }
    --args_remaining;
    ++arg_cursor;
    return stream;
}

CellRef next_filename_arg() {
    if (args_remaining < 1) error_no_arg("too few arguments");
    CellRef arg = *arg_cursor;
    CellRef name = NIL;
    if (type_byte(arg) == String) {
        name = arg;
    } else if (type_byte(arg) == Symbol) {
        name = slot(arg, 3);
    } else if (type_byte(arg) == FileStream && stream_slot(arg) >= FirstFileSlot && slot_in_use(stream_slot(arg))) {
        name = make_string_from_text(slot_name(stream_slot(arg)));
    } else {
        bad_argument_type(arg);
    }
    --args_remaining;
    ++arg_cursor;
    // The argument is consumed before the length check, and the error carries the resolved name
    // string.
    if (string_length(name) > MaxFileNameLength) error_with_arg("file name too long", name);
    return name;
}

void check_no_more_args() {
    if (args_remaining != 0) error_no_arg("too many arguments");
}

// Example with six remaining arguments :a 1 :test f :test g and the keyword :test. matching
// becomes (:test f :test g) and others becomes (:a 1). *value is f, the first match. The cursor
// moves past four entries and now stands at :a, and args_remaining becomes 2. Every duplicate pair
// is consumed along with the first.
bool take_keyword_arg(CellRef keyword, CellRef* value) {
    if (args_remaining % 2 != 0) error_no_arg("keyword value missing");
    // Matching pairs move to the front, the others keep their order.
    std::vector<CellRef> matching, others;
    for (int i = 0; i < args_remaining; i += 2) {
        auto& target = arg_cursor[i] == keyword ? matching : others;
        target.push_back(arg_cursor[i]);
        target.push_back(arg_cursor[i + 1]);
    }
    if (matching.empty()) return false;
    *value = matching[1];
    std::copy(matching.begin(), matching.end(), arg_cursor);
    std::copy(others.begin(), others.end(), arg_cursor + matching.size());
    arg_cursor += matching.size();
    args_remaining -= static_cast<int>(matching.size());
    return true;
}

bool take_fixnum_keyword_arg(CellRef keyword, CellRef* value) {
    if (!take_keyword_arg(keyword, value)) return false;
    if (type_byte(*value) != Fixnum) bad_argument_type(*value);
    return true;
}

// Only whole pairs are scanned, and the first :ALLOW-OTHER-KEYS found decides. If its value is NIL
// the scan stops and the call errors. Any other value consumes all remaining arguments.
void check_other_keys() {
    if (args_remaining == 0) return;
    for (int i = 0; i + 1 < args_remaining; i += 2) {
        if (arg_cursor[i] != sym::key_allow_other_keys) continue;
        if (arg_cursor[i + 1] == NIL) break;
        arg_cursor += args_remaining;
        args_remaining = 0;
        return;
    }
    error_no_arg("too many arguments");
}

// :TEST is looked for first, so when both are given :TEST-NOT stays unread and is left for
// check_other_keys. With neither, the function is slot 1 of EQL and is_test is true.
void take_test_arg(CellRef* function, bool* is_test) {
    if (take_keyword_arg(sym::key_test, function)) {
        *is_test = true;
    } else if (take_keyword_arg(sym::key_test_not, function)) {
        *is_test = false;
    } else {
        *function = slot(sym::eql, 1);
        *is_test = true;
    }
}

CellRef take_key_arg() {
    CellRef key = NIL;
    // A missing :KEY or the symbol IDENTITY both become NIL, which the test helpers treat as
    // applying no function.
    if (!take_keyword_arg(sym::key_key, &key) || key == sym::identity) return NIL;
    return key;
}

}  // namespace korva
