/*
 * Passes the command-line arguments to korva::run_program and returns its exit status.
 */
#include "core/startup.h"

int main(int argc, char** argv) { return korva::run_program(argc, argv); }
