// Keys: raw reading with the terminal's escape sequences (and, on a UTF-8
// terminal, the UTF-8 of the code page's glyphs) mapped to the PC key codes;
// the break-key poll; and the queue of keys typed ahead, which every console
// reader takes from first.
#pragma once

#include <string>

#include "heap/cell.h"

namespace korva {

namespace key {
constexpr int CtrlB = 2, CtrlC = 3, CtrlD = 4, CtrlG = 7, Backspace = 8, Tab = 9, LineFeed = 10, Return = 13;
constexpr int CtrlP = 16, CtrlS = 19, CtrlT = 20, CtrlZ = 26, Escape = 27, Delete127 = 127;
constexpr int Extended = 256;
constexpr int Home = Extended + 71, Up = Extended + 72, Left = Extended + 75, Right = Extended + 77;
constexpr int End = Extended + 79, Down = Extended + 80, Delete = Extended + 83;
}  // namespace key

// One key without echo: 0..255, or 256 + the PC scan code of an extended key.
// Keys typed ahead come first. The end of the key source reads as Ctrl-Z.
int read_key();
// The next key typed ahead, or -1 when none is queued.
int take_queued_key();
// The handle keys are read from (the terminal's answers come there too).
int key_input_handle();
// Bytes read from the terminal while waiting for an answer from it: the
// user's keys, which join the keys typed ahead (break keys act at once).
void keep_typed_ahead(const std::string& bytes);
// Acts on Ctrl-B, Ctrl-C, Ctrl-S and Ctrl-T typed since the last poll, and
// queues every other key for the console readers.
void check_break();
// Runs first at every break check (console writes, long FORMAT and line
// loops, and every 1000 evaluations through poll_break_keys): the evaluator
// fuzzer ends an input that runs too long there.
extern void (*break_check_observer)();
// Ctrl-C: forgets everything typed ahead and returns to the top level; in
// batch mode the program ends.
[[noreturn]] void interrupt_to_top_level();

// GET-KEY: read_key's code as a FIXNUM.
CellRef lisp_get_key();

}  // namespace korva
