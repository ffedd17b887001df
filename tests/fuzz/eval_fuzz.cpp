// libFuzzer target for the evaluator: every input is read as forms, which are
// evaluated and printed in a fresh initial system. An input may signal any
// Lisp error; it must never crash, hang, trip a sanitizer or leave the heap
// inconsistent (the heap is verified after every collection and at the end).
//
// Safety: file operations are confined to a scratch directory, EXIT, SYSTEM,
// DRIBBLE and RESTORE signal errors, and a budget of evaluations and break
// checks (console characters among them) ends an input that runs too long.
// A loop that checks the break key is one a user can interrupt, so it is no
// hang: past a few seconds the next check ends the input. A hang is a loop
// that never checks, which libFuzzer's own timeout reports.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/context.h"
#include "core/eval.h"
#include "core/initial_system.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/heap_verifier.h"
#include "heap/memory.h"
#include "host/confinement.h"
#include "host/keyboard.h"
#include "reader/outside.h"
#include "reader/printer.h"
#include "reader/reader.h"
#include "streams/open_files.h"
#include "support/reader_world_setup.h"

using namespace korva;

namespace {

constexpr long EvaluationPolls = 500;       // each poll stands for 1000 evaluations
constexpr long BreakChecks = 500000;        // console characters, FORMAT and line loop turns
constexpr int FormsPerInput = 64;
constexpr uint32_t FuzzCellCapacity = 1u << 23;  // 8M cells: "insufficient node space" is reachable
// Far below libFuzzer's timeout: FORMAT's "~@{~}" with a body that takes no
// argument loops a million times between two break checks.
constexpr auto InterruptibleTime = std::chrono::seconds(2);

struct BudgetSpent {};

long evaluation_polls = 0;
long break_checks = 0;
std::chrono::steady_clock::time_point input_started;
std::filesystem::path scratch;

void end_when_spent(long& counter, long budget) {
    if (++counter > budget || std::chrono::steady_clock::now() - input_started > InterruptibleTime)
        throw BudgetSpent{};
}

void count_evaluations() {
    end_when_spent(evaluation_polls, EvaluationPolls);
    check_break();
}

void count_break_check() { end_when_spent(break_checks, BreakChecks); }

void redirect_to_null(int fd) {
    int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
    }
}

void set_up_once() {
    // A small stack budget: under AddressSanitizer every frame that an
    // exception passes costs time in proportion to the stack below it, so a
    // deep "system stack overflow" would otherwise unwind for tens of seconds.
    record_stack_reference(size_t{1} << 20);
    setenv("KORVA_VERIFY_HEAP", "1", 1);
    unsetenv("KORVAPATH");
    unsetenv("KORVA_SCREEN_PNG");  // the screen's picture file lies wherever it names
    set_cell_store_capacity(FuzzCellCapacity);
    char pattern[] = "/tmp/korva-eval-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    scratch = pattern;
    std::filesystem::current_path(scratch);
    confine_to_directory(scratch.string());
    redirect_to_null(STDIN_FILENO);  // console reads see the end of input
    poll_break_keys = count_evaluations;
    break_check_observer = count_break_check;
}

void fresh_world() {
    reset_open_files();
    support::forget_reader_world();
    initialise_memory();
    build_initial_system();
    for (const auto& entry : std::filesystem::directory_iterator(scratch)) std::filesystem::remove_all(entry);
    evaluation_polls = break_checks = 0;
    input_started = std::chrono::steady_clock::now();
}

CellRef stream_of(const uint8_t* data, size_t size) {
    Protected s(new_unnamed_stream());
    for (size_t i = 0; i < size; ++i) outside::put_char(s, data[i]);
    return s;
}

// Reads, evaluates and prints one form; false at the end of the input or
// when the reader failed (the rest of the text would only repeat the error).
bool run_one_form(CellRef input) {
    ContextFrame frame(ErrorTrap | CleanUpTarget | TopLevelTarget | BreakLevelTarget, NIL);
    try {
        Protected stream(input), form;
        if (!read_expression(stream, &form.value)) return false;
        Protected value(eval_form(form));
        Protected out(slot(sym::standard_output, 0));
        print_object(out, value, true);
        return true;
    } catch (const Unwind& u) {
        if (!frame.resumes(u)) throw;
        return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        set_up_once();
        ready = true;
    }
    fresh_world();
    try {
        Protected input(stream_of(data, size));
        for (int i = 0; i < FormsPerInput && run_one_form(input); ++i) {
        }
    } catch (const BudgetSpent&) {
    } catch (const ProgramExit&) {
    }
    collect_and_verify_heap();
    return 0;
}
