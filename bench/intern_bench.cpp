// Times interning 100000 distinct names into one package (each a hash of the
// name and a scan of one bucket of 199), then looking them all up again.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "symbols/initial_packages.h"
#include "symbols/package.h"
#include "symbols/package_registry.h"
#include "symbols/symbol_table.h"

using namespace korva;

namespace {

// Wall-clock milliseconds since start, as a double so that fractions of a millisecond are kept.
double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    record_stack_reference(size_t{4} << 20);
    initialise_memory();
    // The unbound marker is made first and both of its first two slots point back at itself. This
    // happens before the initial packages are created.
    UnboundMarker = new_symbol("U");
    set_slot(UnboundMarker, 0, UnboundMarker);
    set_slot(UnboundMarker, 1, UnboundMarker);
    create_initial_packages();

    bool all_found = true;
    // Each size interns into a new package of its own, so every run starts from an empty package.
    for (int count : {1000, 10000, 100000}) {
        std::vector<std::string> names;
        names.reserve(count);
        // The index is multiplied by 7919, so i = 2 gives SYMBOL-15838. Distinct indices always
        // give distinct names.
        for (int i = 0; i < count; ++i) names.push_back("SYMBOL-" + std::to_string(i * 7919));

        Protected package(make_package_named("BENCH-" + std::to_string(count)));
        // Collections and their time are taken as differences across the intern loop alone.
        // Collections done earlier, or during lookup, are not counted.
        long collections_before = heap.collections, collection_ms_before = heap.collection_time_ms;
        auto start = std::chrono::steady_clock::now();
        for (const std::string& name : names) intern_symbol(name, package);
        double intern_ms = milliseconds_since(start);
        long collections = heap.collections - collections_before;
        long collection_ms = heap.collection_time_ms - collection_ms_before;

        start = std::chrono::steady_clock::now();
        int found = 0;
        // A name counts only when find_symbol reports FoundInternal. Any other code leaves found
        // short of count, which makes the exit status 1.
        for (const std::string& name : names) found += find_symbol(name, package).code == FoundInternal;
        double lookup_ms = milliseconds_since(start);
        all_found = all_found && found == count;

        std::printf(
            "%6d distinct names: interned in %7.1f ms (%5.2f us each; %ld collections took %ld ms of it), "
            "all looked up again in %7.1f ms (%5.2f us each)\n",
            count, intern_ms, intern_ms * 1000 / count, collections, collection_ms, lookup_ms,
            lookup_ms * 1000 / count);
    }
    return all_found ? 0 : 1;
}
