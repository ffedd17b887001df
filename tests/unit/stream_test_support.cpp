/*
 * Provides the StreamTest fixture and a way to call built-ins directly. SetUp clears the open-file
 * table, sets the stream and package system symbols to NIL, and then changes into a fresh
 * directory under /tmp, so relative file names used by tests land there. TearDown changes back and
 * deletes that directory with everything in it. call_with_args builds an argument frame and points
 * the argument cursor at it, then runs the built-in.
 */
#include "stream_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/arg_stack.h"
#include "core/system_symbols.h"
#include "streams/open_files.h"

namespace korva::testing {

void StreamTest::SetUp() {
    HeapTest::SetUp();
    reset_open_files();
    // The stream and package symbols are set to NIL so no stream bindings are left over from
    // earlier tests.
    sym::standard_input = sym::standard_output = sym::terminal_io = NIL;
    sym::error_output = sym::debug_io = sym::trace_output = sym::dos_input = sym::package = NIL;
    previous_directory = std::filesystem::current_path().string();
    char pattern[] = "/tmp/korva-streams-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch = pattern;
    std::filesystem::current_path(scratch);
}

void StreamTest::TearDown() {
    reset_open_files();
    std::filesystem::current_path(previous_directory);
    std::filesystem::remove_all(scratch);
}

void StreamTest::write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

std::string StreamTest::read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CellRef call_with_args(CellRef (*builtin)(), std::initializer_list<CellRef> args) {
    // The frame is opened, filled and closed before the cursor is pointed at its arguments, and it
    // is popped once the built-in returns.
    CellRef* base = open_frame(NIL);
    for (CellRef a : args) push_arg(a);
    close_frame(base, static_cast<int>(args.size()));
    ArgCursorGuard guard;
    arg_cursor = frame_args(base);
    args_remaining = static_cast<int>(args.size());
    CellRef result = builtin();
    pop_arg_frame();
    return result;
}

}  // namespace korva::testing
