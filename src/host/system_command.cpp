/*
 * Runs a command through the host's command interpreter and waits for it. run_command flushes
 * output, gives the terminal back its normal screen and mode, spawns the interpreter, waits,
 * counts the time as waiting and then restores the raw mode and picture.
 */
#include "host/system_command.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/arg_fetch.h"
#include "core/system_symbols.h"
#include "host/confinement.h"
#include "host/console.h"
#include "host/screen_refresh.h"
#include "host/status.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/messages.h"

extern char** environ;

namespace korva {

namespace {

int wait_for(pid_t child) {
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure returns its error number.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return errno;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    // Neither an exit nor a signal: the raw status is returned.
    return status;
}

int spawn_and_wait(const std::string& program, const std::string* command) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    // The flag string must outlive the spawn, since argv points into it.
    std::string flag = "-c";
    if (command) {
        argv.push_back(flag.data());
        argv.push_back(const_cast<char*>(command->c_str()));
    }
    argv.push_back(nullptr);
    pid_t child;
    // posix_spawnp searches PATH for the program and reports failure as an error number, without
    // setting errno.
    int failure = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failure != 0) return failure;
    return wait_for(child);
}

}  // namespace

std::string command_interpreter() {
    const char* comspec = std::getenv("COMSPEC");
    // An empty COMSPEC counts as unset.
    return comspec && *comspec ? comspec : "/bin/sh";
}

int run_command(const std::string* command) {
    // The child writes to the same handles: what we buffered goes out first.
    flush_console_output();
    std::fflush(nullptr);
    // Picture off and terminal back in its normal mode before the child starts, in that order;
    // they are undone in reverse order after it.
    screen_suspend();
    console_restore();
    long started = waiting_clock_now();
    int result = spawn_and_wait(command_interpreter(), command);
    // Time spent in the child is counted as waiting, so run time leaves it out.
    add_waiting_time(waiting_clock_now() - started);
    console_resume();
    screen_resume();
    return result;
}

CellRef lisp_system() {
    std::string command;
    bool has_command = more_args();
    if (has_command) {
        CellRef text = next_string_arg();
        command.assign(string_text(text), static_cast<size_t>(string_length(text)));
    }
    check_no_more_args();
    refuse_when_confined();
    int result = run_command(has_command ? &command : nullptr);
    // Success gives T, anything else the number.
    return result == 0 ? sym::t : make_integer(result);
}

}  // namespace korva
