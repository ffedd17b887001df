// A heap with the packages, the reader's symbols and the start-up readtable,
// and helpers that read from and print to string streams.
#pragma once

#include <string>

#include "heap/cell.h"
#include "test_support.h"

namespace korva::testing {

class ReaderTest : public HeapTest {
protected:
    void SetUp() override;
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

}  // namespace korva::testing
