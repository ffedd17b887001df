// Keys: raw reading with the terminal's escape sequences mapped to the PC
// key codes, and the break-key poll.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

namespace key {
constexpr int CtrlB = 2, CtrlC = 3, CtrlG = 7, Backspace = 8, Tab = 9, LineFeed = 10, Return = 13;
constexpr int CtrlP = 16, CtrlS = 19, CtrlT = 20, CtrlZ = 26, Escape = 27, Delete127 = 127;
constexpr int Extended = 256;
constexpr int Home = Extended + 71, Up = Extended + 72, Left = Extended + 75, Right = Extended + 77;
constexpr int End = Extended + 79, Down = Extended + 80, Delete = Extended + 83;
}  // namespace key

// One key without echo: 0..255, or 256 + the PC scan code of an extended key.
// The end of the key source reads as Ctrl-Z.
int read_key();
// The handle keys are read from (the terminal's answers come there too).
int key_input_handle();
// Bytes read from the terminal while waiting for an answer from it: they are
// the user's keys, handed out before anything read later.
void keep_typed_ahead(const std::string& bytes);
// Polls, without waiting, for Ctrl-B, Ctrl-C, Ctrl-S and Ctrl-T.
void check_break();

// GET-KEY: read_key's code as a FIXNUM.
CellRef lisp_get_key();

}  // namespace korva
