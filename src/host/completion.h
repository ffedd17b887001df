// Symbol-name completion for the console line editor.
#pragma once

#include <string>

namespace korva {

// Lists on *DEBUG-IO* the accessible symbols whose names start with the word
// that ends at the cursor.
void list_completions(const std::string& line, int cursor);

// The word the completion works on: back from the cursor to the line start
// or a delimiter.
std::string completion_word(const std::string& line, int cursor);

}  // namespace korva
