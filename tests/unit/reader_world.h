// A heap with the packages, the reader's symbols and the start-up readtable,
// and helpers that read from and print to string streams.
#pragma once

#include <initializer_list>
#include <string>

#include "heap/cell.h"
#include "test_support.h"

namespace korva::testing {

class ReaderTest : public HeapTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

CellRef string_stream(const std::string& text);
std::string stream_text(CellRef stream);  // drains the stream
// Reads one object (the result is protected by the caller).
CellRef read_text(const std::string& text);
std::string read_error(const std::string& text);
std::string printed(CellRef object, bool escape = true);
CellRef symbol_named(const std::string& name, const char* package = "USER");
CellRef keyword(const std::string& name);
void set_variable(const char* name, CellRef value);
CellRef package_named(const char* name);
// Calls a built-in handler with the arguments in a fresh ArgFrame.
CellRef call_builtin(CellRef (*handler)(), std::initializer_list<CellRef> args);
std::string text_of(CellRef string);
// FORMAT to NIL; the arguments are read from Lisp text.
std::string format_nil(const std::string& control, const std::string& args_text = "");
std::string format_error(const std::string& control, const std::string& args_text = "");

}  // namespace korva::testing
