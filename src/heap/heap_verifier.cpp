/*
 * Checks, after a collection, that cells, the free list, vector space and the roots agree. A
 * Verifier scans the shared tables, every cell, the free list, vector space and the roots, in that
 * order, and appends at most MaxReportedFaults descriptions to a text report. The cell scan counts
 * free cells, and this must happen before the free-list check, which compares that count with
 * heap.free_cells. verify_heap returns the report, which is empty when nothing was found.
 * collect_and_verify_heap always checks, while verify_heap_after_collection checks only when
 * configure_heap_verification enabled it; both abort through report_fault on a non-empty report.
 */
#include "heap/heap_verifier.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "core/arg_stack.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/vector_space.h"
#include "streams/open_files.h"

// Weak declaration: the address is null unless a sanitizer runtime supplies the function, which
// report_fault tests before calling.
extern "C" __attribute__((weak)) void __sanitizer_report_error_summary(const char* summary);

namespace korva {

namespace {

constexpr int MaxReportedFaults = 8;

class Verifier {
public:
    std::string run() {
        end_ = cell_store_end();
        check_shared_tables();
        if (cell_types[NIL] != Free) check_cell(NIL);  // free until the first symbol is made
        for (CellRef c = FirstOrdinaryCell; c < end_; ++c) check_cell(c);
        check_free_list();
        check_vector_space();
        check_roots();
        return report_.str();
    }

private:
    CellRef end_ = 0;
    int faults_ = 0;
    long free_seen_ = 0;
    std::ostringstream report_;

    void fault(CellRef where, const std::string& what) {
        // Every fault is counted, but only the first MaxReportedFaults are written.
        if (faults_++ >= MaxReportedFaults) return;
        report_ << "cell " << where << " (type byte " << static_cast<int>(cell_types[where]) << "): " << what << "\n";
    }

    // NIL is accepted apart from the FirstHeapCell to end_ range.
    bool in_store(CellRef r) const { return r == NIL || (r >= FirstHeapCell && r < end_); }

    // A reference held by a live cell or a root must name a live cell.
    void check_reference(CellRef holder, CellRef r, const char* field) {
        if (!in_store(r)) {
            fault(holder, std::string(field) + " refers to " + std::to_string(r) + ", outside the cell store");
        } else if (r != NIL && type_of_cell(r) == Free) {
            fault(holder, std::string(field) + " refers to free cell " + std::to_string(r));
        }
    }

    static bool valid_type(uint8_t byte) {
        // MarkBit or DescentBit left on means a cell the collector did not restore; otherwise the
        // type must fall in one of the two accepted ranges of type values.
        if (byte & (MarkBit | DescentBit | 0x80)) return false;
        return byte <= Ratio || (byte >= Symbol && byte <= Package);
    }

    void check_shared_tables() {
        // Shared cells are compared with what allocate_shared_tables wrote: fixnum i holds
        // SharedFixnumLow + i, and character i holds code i.
        for (int i = 0; i < SharedFixnumCount; ++i) {
            CellRef c = FirstSharedFixnum + i;
            if (cell_types[c] != Fixnum || fixnum_value(c) != SharedFixnumLow + i) fault(c, "shared fixnum changed");
        }
        for (int i = 0; i < SharedCharacterCount; ++i) {
            CellRef c = FirstSharedCharacter + i;
            if (cell_types[c] != Character || character_code(c) != i) fault(c, "shared character changed");
        }
    }

    void check_cell(CellRef c) {
        uint8_t byte = cell_types[c];
        if (!valid_type(byte)) return fault(c, "invalid type byte or collector bits left set");
        switch (static_cast<CellType>(byte)) {
            case Free:
                // Counted for check_free_list, which expects every free cell to be on the list.
                free_seen_ += 1;
                break;
            case Cons:
                check_reference(c, car(c), "car");
                check_reference(c, cdr(c), "cdr");
                break;
            case UnnamedStream:
                check_reference(c, car(c), "stream head");
                check_reference(c, cdr(c), "stream tail");
                break;
            case Ratio:
                // make_ratio never builds a ratio with numerator 0 or denominator 1, and reduction
                // keeps the denominator positive.
                if (ratio_denominator(c) <= 1 || ratio_numerator(c) == 0) fault(c, "ratio not normalised");
                break;
            case Character:
                if (character_code(c) > 255) fault(c, "character code out of range");
                break;
            case FileStream: {
                int slot = static_cast<int16_t>(load_u16(c, payload::FileSlot));
                // -1 is accepted, as well as 0 to OpenFileSlots - 1.
                if (slot < -1 || slot >= OpenFileSlots) fault(c, "file slot out of range");
                break;
            }
            case String: check_vector_cell(c); break;
            case Subr:
            case FSubr:
                if (load_u16(c, payload::SubrIndex) > PrimitiveRowCount) fault(c, "primitive index out of range");
                break;
            default:
                if (is_vector_like_type(byte)) check_vector_cell(c);
                break;
        }
    }

    // Words a block occupies: a header word naming its owner plus the slots, so 5 slots take 6
    // words; a string's size comes from its length.
    static uint32_t block_words_of(CellRef owner) {
        if (type_of_cell(owner) == String) return string_block_words(string_length(owner));
        return static_cast<uint32_t>(slot_count(owner)) + 1;
    }

    // A block still being allocated has no reference yet; otherwise the
    // block must lie inside its segment's used words and name its owner.
    void check_vector_cell(CellRef c) {
        uint32_t vref = vector_ref(c);
        if (vref == 0) return;
        // The high bits pick the segment, and the low bits give a 1-based offset of the first
        // slot; word offset - 1 holds the owner, so offset 0 is never valid.
        uint32_t segment = vref >> VectorOffsetBits, offset = vref & VectorOffsetMask;
        const VectorSegmentView* view = segment_view(segment);
        uint32_t words = block_words_of(c);
        if (!view || offset == 0 || offset - 1 + words > view->used)
            return fault(c, "vector reference outside the used part of a segment");
        if (view->words[offset - 1] != c) return fault(c, "back reference names another cell");
        CellType type = type_of_cell(c);
        if (type == String) {
            if (string_text(c)[string_length(c)] != '\0') fault(c, "string not terminated");
            return;
        }
        if (type == Symbol && slot_count(c) != 5) fault(c, "symbol without 5 slots");
        if (type == Complex && slot_count(c) != 2) fault(c, "complex without 2 slots");
        for (int i = 0; i < slot_count(c); ++i) check_reference(c, slot(c, i), "slot");
    }

    // A snapshot taken when the Verifier is built, searched linearly by segment number.
    std::vector<VectorSegmentView> views_ = vector_segment_views();

    const VectorSegmentView* segment_view(uint32_t number) const {
        for (const auto& v : views_)
            if (static_cast<uint32_t>(v.number) == number) return &v;
        return nullptr;
    }

    // After compaction every block belongs to a live owner that points back.
    void check_vector_space() {
        // Blocks lie back to back from word 0, each starting with its owner, whose size gives the
        // next block's start; a bad owner stops the walk because the next start is then unknown.
        for (const auto& v : views_) {
            uint32_t at = 0;
            while (at < v.used) {
                CellRef owner = v.words[at];
                if (!in_store(owner) || !(is_vector_like(owner) || type_byte(owner) == String)) {
                    report_block(v.number, at, owner, "owner is not a live vector-like cell");
                    break;
                }
                // Example: a block at word 10 of segment 2 expects its owner to hold (2 <<
                // VectorOffsetBits) | 11.
                uint32_t expected = (static_cast<uint32_t>(v.number) << VectorOffsetBits) | (at + 1);
                if (vector_ref(owner) != expected) report_block(v.number, at, owner, "owner points elsewhere");
                at += block_words_of(owner);
            }
            if (at != v.used && faults_ < MaxReportedFaults)
                report_block(v.number, at, NIL, "blocks overrun the segment's used words");
        }
    }

    void report_block(int segment, uint32_t at, CellRef owner, const char* what) {
        if (faults_++ >= MaxReportedFaults) return;
        report_ << "vector segment " << segment << " word " << at << " (owner " << owner << "): " << what << "\n";
    }

    void check_free_list() {
        long count = 0;
        // The walk stops once count exceeds heap.free_cells, so a cycle in the list cannot loop
        // forever.
        for (CellRef c = heap.free_list; c != NIL; c = cdr(c)) {
            if (!in_store(c) || c < FirstOrdinaryCell || cell_types[c] != Free) return fault(c, "free list holds a cell that is not free");
            if (++count > heap.free_cells) return fault(c, "free list longer than the free cell count");
        }
        if (count != heap.free_cells) fault(NIL, "free list shorter than the free cell count");
        if (free_seen_ != heap.free_cells)
            fault(NIL, "free cells outside the free list: " + std::to_string(free_seen_ - heap.free_cells));
    }

    void check_root(CellRef r, const char* which) { check_reference(NIL, r, which); }

    void check_roots() {
        check_root(PackageList, "the package list");
        check_root(LexicalEnvironment, "the lexical environment");
        check_root(FunctionEnvironment, "the function environment");
        check_root(DynamicBindings, "the dynamic bindings");
        check_root(UnboundMarker, "the unbound marker");
        // Each entry is the address of a protected local; its current value is checked.
        for (CellRef** p = protect_stack.base; p != protect_stack.top; ++p) check_root(**p, "a protected variable");
        for (CellRef* p = arg_stack.base; p != arg_stack.top; ++p) check_root(*p, "an argument stack entry");
        for (int i = 0; i < MultipleValues.count; ++i) check_root(MultipleValues.values[i], "a multiple value");
        for (CellRef* handle : registered_root_handles()) check_root(*handle, "a system symbol handle");
    }
};

bool verify_each_collection = false;

[[noreturn]] void report_fault(const std::string& faults) {
    std::string text = "heap verifier: the heap is inconsistent\n" + faults;
    // Written straight to the descriptor, bypassing stream buffering; a failed write is ignored.
    ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
    // A fuzzer may have closed standard error: a sanitizer's report channel
    // still reaches the developer.
    if (__sanitizer_report_error_summary) __sanitizer_report_error_summary(text.c_str());
    std::abort();
}

}  // namespace

std::string verify_heap() { return Verifier().run(); }

void collect_and_verify_heap() {
    collect_garbage();
    std::string faults = verify_heap();
    if (!faults.empty()) report_fault(faults);
}

void configure_heap_verification() {
    // Either variable, set to any value, enables the check.
    verify_each_collection = std::getenv("KORVA_VERIFY_HEAP") || std::getenv("KORVA_GC_STRESS");
}

void verify_heap_after_collection() {
    if (!verify_each_collection) return;
    std::string faults = verify_heap();
    if (!faults.empty()) report_fault(faults);
}

}  // namespace korva
