// When the picture of a graphics mode is shown and saved: rate-limited while
// a program draws, at once when the interpreter waits for input, and on the
// way out.
#pragma once

namespace korva {

// The picture is refreshed at least this often while a program draws.
constexpr long RefreshIntervalMs = 100;
// How often a wait for keys looks at the window while a picture is shown.
constexpr int ScreenWatchIntervalMs = 200;

// MODE is about to replace the picture: its last state is shown and saved.
void screen_before_mode_change();
// MODE chose a mode: show the new picture, or return to the normal screen.
void screen_mode_changed();
// After each line and from the evaluator's periodic poll: a refresh when the
// picture changed and the last refresh is old enough.
void screen_refresh_if_due();
// Before the interpreter waits for keys.
void screen_before_waiting();
// Whether a wait for keys should come back now and then to watch the window.
bool screen_needs_watching();
void screen_while_waiting();
// Around a child program: the normal screen while it runs.
void screen_suspend();
void screen_resume();
// At exit: the picture file, then the normal screen.
void screen_at_exit();

}  // namespace korva
