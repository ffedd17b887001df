// Confinement, for the evaluator fuzzer and the built-in sweep: random or
// hostile Lisp code must not touch a developer's files or leave the process.
// Once confined, every host file operation on a path outside one directory
// fails as if the host refused it, and EXIT, SYSTEM and DRIBBLE (and the
// workspace RESTORE) signal an error instead of acting.
#pragma once

#include <string>

namespace korva {

// The directory must exist; its real path becomes the only place files may be.
void confine_to_directory(const std::string& directory);
bool confined();
// Lifts the confinement (for tests).
void end_confinement();
// True when not confined, or when the name resolves inside the directory.
bool path_allowed(const std::string& name);
// Signals "refused while confined" when confined.
void refuse_when_confined();

}  // namespace korva
