// Raw mode of the console terminal, and its restoration on every way out:
// the normal exit and fatal errors (exit actions), and signals that end the
// program from outside.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "core/errors.h"
#include "host/console.h"
#include "host/picture_display.h"
#include "host/screen_refresh.h"
#include "host/status.h"

namespace korva {

namespace {

struct termios saved_settings;
volatile sig_atomic_t settings_saved = 0;
bool exit_action_added = false;

const int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Only async-signal-safe calls: put the settings back, then let the signal
// take its default course.
void restore_and_reraise(int signal_number) {
    close_picture_from_signal();
    if (settings_saved) tcsetattr(STDERR_FILENO, TCSANOW, &saved_settings);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = restore_and_reraise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int s : EndingSignals) sigaction(s, &action, nullptr);
}

void set_raw_mode() {
    struct termios raw = saved_settings;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDERR_FILENO, TCSANOW, &raw);
}

void restore_on_exit() {
    screen_at_exit();
    flush_console_buffer();
    console_restore();
}

}  // namespace

void console_init() {
    start_waiting_clock();
    detect_redirection();
    console.column = 0;
    console_reset_line();
    if (console.is_terminal && !settings_saved && tcgetattr(STDERR_FILENO, &saved_settings) == 0) {
        settings_saved = 1;
        install_signal_handlers();
        set_raw_mode();
    }
    if (!exit_action_added) {
        add_exit_action(restore_on_exit);
        exit_action_added = true;
    }
    console.initialised = true;
}

void console_restore() {
    flush_console_buffer();
    if (settings_saved) tcsetattr(STDERR_FILENO, TCSANOW, &saved_settings);
}

void console_resume() {
    if (settings_saved) set_raw_mode();
}

}  // namespace korva
