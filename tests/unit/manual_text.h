// The user manual (docs/manual.md) read as data: its reference entries and
// its examples of interactive sessions, so that tests can hold both to the
// built system.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace korva::testing {

// The lines of the manual; an empty vector when it cannot be read.
std::vector<std::string> manual_lines();

// A reference entry is one line of the form
//   - `(name args...)`, `(other args...)` — Description.
// Its call forms head the entry; the names in them are upper-cased.
struct ManualEntry {
    int line = 0;
    std::vector<std::string> calls;
    std::vector<std::string> names;
    std::string description;
};

std::vector<ManualEntry> manual_entries(const std::vector<std::string>& lines);

// What is wrong with a call form ("" when nothing): it must be a list that
// starts with its name and has balanced parentheses and brackets.
std::string call_form_fault(const std::string& call);

// A session is one or more fenced `lisp` blocks whose first line starts with
// a prompt, run as one dialogue: blocks preceded by the same
// <!-- session: NAME --> comment belong together, any other block is a
// session of its own. A block preceded by <!-- file: NAME --> is not run; it
// becomes the file NAME in the working directory of the next session.
struct ManualSession {
    int line = 0;  // of the first block
    std::vector<std::pair<std::string, std::string>> files;
    std::string dialogue;  // what the terminal shows, newlines as \n
};

std::vector<ManualSession> manual_sessions(const std::vector<std::string>& lines);
inline void PrintTo(const ManualSession& s, std::ostream* out) { *out << "the session at line " << s.line << " of the manual"; }

// The blocks preceded by <!-- file: NAME -->, as (NAME, text).
std::vector<std::pair<std::string, std::string>> manual_files(const std::vector<std::string>& lines);

// The files of the pictures the manual shows, ![text](NAME.png).
std::vector<std::string> manual_pictures(const std::vector<std::string>& lines);

// One input of a dialogue: the prompt before it and the lines typed (a
// form may continue over several lines until its parentheses balance).
struct DialogueInput {
    std::string prompt;
    std::vector<std::string> lines;
};

std::vector<DialogueInput> dialogue_inputs(const std::string& dialogue);

// The prompt at the start of a line ("> ", "1> ", "GEOMETRY> ",
// "GEOMETRY 1> "), or "" when the line starts with none.
std::string prompt_of(const std::string& line);

}  // namespace korva::testing
