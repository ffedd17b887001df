// READ over a file of Lisp data: prints the objects read and the seconds.
#include <chrono>
#include <cstdio>
#include <string>

#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "host/file_open.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "reader/reader.h"
#include "streams/stream_cell.h"
#include "support/reader_world_setup.h"

using namespace korva;

int main(int argc, char** argv) {
    // Exactly one argument, the file, is accepted. A usage error and an unopenable file both exit
    // with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_bench FILE\n");
        return 2;
    }
    record_stack_reference(size_t{4} << 20);
    initialise_memory();
    support::build_reader_world();
    // A negative slot means the file could not be opened.
    int slot = open_in_slot(argv[1], "r");
    if (slot < 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    Protected stream(new_file_stream(slot, Readable));
    Protected object;
    long count = 0;
    // Only the reading loop is timed, not opening the file or building the reader world.
    auto start = std::chrono::steady_clock::now();
    while (read_expression(stream, &object.value)) ++count;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("korva: %ld objects read in %.3f s\n", count, seconds);
    return 0;
}
