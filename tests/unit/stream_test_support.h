// A fresh heap, a fresh open-file table and a scratch working directory.
#pragma once

#include <string>

#include "test_support.h"

namespace korva::testing {

class StreamTest : public HeapTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file of the scratch directory.
    void write_file(const std::string& name, const std::string& bytes);
    std::string read_file(const std::string& name);

    std::string scratch;  // absolute path of the scratch directory
    std::string previous_directory;
};

// Calls a built-in with the given arguments through the argument cursor.
CellRef call_with_args(CellRef (*builtin)(), std::initializer_list<CellRef> args);

}  // namespace korva::testing
