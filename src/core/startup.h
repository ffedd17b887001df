// The program's entry: the command line, the banner, start-up and the ways out.
#pragma once

#include <string>
#include <vector>

#include "streams/workspace.h"

namespace korva {

struct StartupOptions {
    std::string workspace = DefaultWorkspace;
    bool workspace_named = false;  // -w or -wFILE was given
    bool has_transcript = false;
    std::string transcript;
    bool verbose = false;
    bool batch = false;
    // -s FILE: the script to run; the arguments after it are only data.
    bool has_script = false;
    std::string script;
    size_t switches_end = 0;  // from here on (the -s) arguments are neither switches nor files
    std::vector<std::string> arguments;  // the whole command line, program path first
};

extern const char* const HelpText;
extern const char* const BannerLine;

// Scans the switches. Returns -1 to go on, or the exit status after the help
// text or a bad switch.
int scan_switches(const std::vector<std::string>& arguments, StartupOptions& options);

// Replaces the heap with a checked image; an error on the way (memory runs
// out) ends the program.
void install_workspace(ImageContents& image);

// Runs the interpreter on a thread with a large stack; returns the exit status.
int run_program(int argc, char** argv);

}  // namespace korva
