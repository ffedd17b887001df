// The heap verifier: checks, right after a collection, that every reference
// held by a live cell or a root names a live cell and that vector space and
// its owners agree. A fault found here is one the collector would otherwise
// spread silently (a freed cell reused while still referenced).
#pragma once

#include <string>

namespace korva {

// Returns "" when the heap is consistent, else a description of the first
// faults found. Valid only right after a collection, when every cell that is
// not free is reachable.
std::string verify_heap();

// Collects and verifies; on a fault prints it on standard error and aborts,
// so that test drivers and fuzzers see it as a crash.
void collect_and_verify_heap();

// With KORVA_GC_STRESS or KORVA_VERIFY_HEAP set, the collector verifies the
// heap after every collection.
void configure_heap_verification();
void verify_heap_after_collection();

}  // namespace korva
