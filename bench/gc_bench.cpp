// Times a collection of a heap holding one million live conses and about as
// many free cells.
#include <cstdio>

#include "core/clock.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/memory.h"

#include <chrono>

using namespace korva;

int main() {
    // Passes 4 << 20 bytes (4 MiB) along with the stack reference before memory is initialised, as
    // each bench here does.
    record_stack_reference(size_t{4} << 20);
    initialise_memory();
    heap.cells_per_segment = 7278;
    Protected list;
    // Each new cons becomes the head of the list. Holding the list in a Protected keeps all
    // million conses live through every collection below. i & 255 keeps each integer in the range
    // 0 to 255.
    for (int i = 0; i < 1000000; ++i) list = make_cons(make_integer(i & 255), list);
    while (heap.free_cells < 1000000) add_cell_segment();
    const int runs = 10;
    double best = 1e9, total = 0;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        // The same live list is collected ten times. best keeps the fastest run and total feeds
        // the mean.
        collect_garbage();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = ms < best ? ms : best;
        total += ms;
    }
    std::printf("cells %ld, free %ld: collection best %.1f ms, mean %.1f ms over %d runs\n", heap.total_cells,
                heap.free_cells, best, total / runs, runs);
    return 0;
}
