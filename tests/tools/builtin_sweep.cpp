// The built-in sweep: every SUBR of the initial system is called with zero to
// four arguments drawn from a fixed set of hostile values (every combination
// of zero to two arguments, and a seeded sample of three- and four-argument
// calls). Each call must return or signal a Lisp error; afterwards a
// collection must find the heap consistent.
//
// Each built-in's calls run in a fresh child process, forked from a parent
// that has built the initial system, in a scratch directory to which file
// access is confined: state changes and files touched stay there. A call that
// gives no sign of life within the time budget is an overrun; a child that
// dies, leaves the program, or fails the heap verifier is a crash. Either is a
// finding, reported with the call (the parent knows every call by its number).
//
//   builtin_sweep [--only NAME] [--sample N] [--pairs all|N] [--budget SECONDS] [--verify-every N]
//
// Under KORVA_GC_STRESS (a collection, and a heap verification, at every
// allocation) the defaults are smaller: see main.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/eval.h"
#include "core/initial_system.h"
#include "core/native_stack.h"
#include "core/primitive_table.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/heap_verifier.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "host/confinement.h"
#include "reader/outside.h"
#include "reader/reader.h"
#include "streams/open_files.h"
#include "symbols/symbol_table.h"

using namespace korva;

namespace {

// Built-ins that must block or leave the process whatever their arguments.
const std::set<std::string> Skipped = {
    "EXIT",            // ends the program
    "SYSTEM",          // runs a shell command
    "RESTORE",         // replaces the whole heap with a workspace image
    "TOP-LEVEL-LOOP",  // reads and evaluates standard input until its end, then exits
};

struct Settings {
    std::string only;
    int sample = 150;         // three- and four-argument calls, each
    int pair_stride = 1;      // every n-th two-argument combination
    int budget_seconds = 10;  // per call
    int verify_every = 64;    // calls between verified collections
    int nesting_depth = 100000;
    int string_length = 65515;  // the longest string the heap allows
};

struct HostileValue {
    const char* label;
    const char* source;  // Lisp text evaluated in the child; null: made in C++
};

// The hostile values, in a fixed order. The ones made in C++ cannot be
// written as text (a circular list, a deep nesting, an uninterned symbol kept
// apart from the reader, a float at the edge of the range).
const HostileValue HostileValues[] = {
    {"nil", "nil"},
    {"t", "t"},
    {"0", "0"},
    {"-1", "-1"},
    {"most-positive-fixnum", "2147483647"},
    {"most-negative-fixnum", "-2147483648"},
    {"huge-float", nullptr},
    {"tiny-float", nullptr},
    {"ratio", "-7/3"},
    {"integer-complex", "#c(3 -4)"},
    {"float-complex", "#c(1.5 -2.5)"},
    {"char-0", "(code-char 0)"},
    {"char-255", "(code-char 255)"},
    {"empty-string", "\"\""},
    {"longest-string", nullptr},
    {"symbol", "'sweep-symbol"},
    {"uninterned-symbol", "(make-symbol \"SWEEP\")"},
    {"keyword", ":sweep"},
    {"proper-list", "(list 1 'b \"c\" #\\d)"},
    {"dotted-list", "(cons 1 (cons 2 3))"},
    {"circular-list", nullptr},
    {"deep-list", nullptr},
    {"vector", "(vector 1 'b \"c\")"},
    {"closure", "(lambda (x &optional y) (list x y))"},
    {"subr", "#'car"},
    {"fsubr", "(symbol-function 'quote)"},
    {"open-file-stream", "(let ((s (open \"sweep-file\" :direction :output))) (princ \"(1 2) abc\" s) s)"},
    {"closed-file-stream", "(let ((s (open \"sweep-closed\" :direction :output))) (close s) s)"},
    {"string-stream", "(make-string-input-stream \"(a b) 12 \\\"x\\\"\")"},
    {"object", "(send (send class :new '(a b)) :new)"},
    {"class", "(send class :new '(v) '(cv))"},
    {"structure", "(progn (defstruct sweep-point x y) (make-sweep-point :x 1 :y 2))"},
    {"hash-table", nullptr},
    {"package", "(make-package \"SWEEP-PACKAGE\")"},
};
constexpr int HostileCount = sizeof HostileValues / sizeof HostileValues[0];

using Call = std::vector<int>;

// Every call of one built-in, in a fixed order: the sample is seeded by the
// table row, so parent and child agree on every call's number.
std::vector<Call> calls_for(int row, const Settings& settings) {
    std::vector<Call> calls;
    calls.push_back({});
    for (int a = 0; a < HostileCount; ++a) calls.push_back({a});
    int pair = 0;
    for (int a = 0; a < HostileCount; ++a)
        for (int b = 0; b < HostileCount; ++b)
            if (pair++ % settings.pair_stride == 0) calls.push_back({a, b});
    std::mt19937 random(static_cast<unsigned>(row) * 7919u + 17u);
    std::uniform_int_distribution<int> pick(0, HostileCount - 1);
    for (int n : {3, 4})
        for (int i = 0; i < settings.sample; ++i) {
            Call call;
            for (int k = 0; k < n; ++k) call.push_back(pick(random));
            calls.push_back(call);
        }
    return calls;
}

std::string describe(const std::string& name, const Call& call) {
    std::string text = "(" + name;
    for (int a : call) text += std::string(" ") + HostileValues[a].label;
    return text + ")";
}

// --- the child -------------------------------------------------------------

int report_fd = -1;

void report(const std::string& line) {
    std::string text = line + "\n";
    ssize_t ignored = write(report_fd, text.data(), text.size());
    (void)ignored;
}

CellRef evaluate_text(const std::string& text) {
    Protected stream(new_unnamed_stream()), form;
    for (unsigned char c : text) outside::put_char(stream, c);
    if (!read_expression(stream, &form.value)) error_no_arg("sweep: no form to evaluate");
    return eval_form(form);
}

CellRef circular_list() {
    Protected list(make_cons(make_integer(1), NIL));
    list = make_cons(make_integer(2), list);
    list = make_cons(make_integer(1), list);
    CellRef last = list;
    while (cdr(last) != NIL) last = cdr(last);
    set_cdr(last, list);
    return list;
}

CellRef deep_list(int depth) {
    Protected list(make_cons(make_integer(1), NIL));
    for (int i = 1; i < depth; ++i) list = make_cons(list, NIL);
    return list;
}

CellRef longest_string(int length) {
    CellRef s = new_string(length);
    for (int i = 0; i < length; ++i) string_text(s)[i] = static_cast<char>('a' + i % 26);
    string_text(s)[length] = '\0';
    return s;
}

// A hash table by its layout: HASH-TABLE, the test, then the buckets.
CellRef hash_table() {
    if (PrimitiveTable[load_u16(slot(intern_system_symbol("MAKE-HASH-TABLE"), 1), payload::SubrIndex)].handler !=
        not_implemented)
        return evaluate_text("(make-hash-table)");
    Protected type(intern_system_symbol("HASH-TABLE"));
    CellRef table = new_struct(type, 1 + 31);
    set_slot(table, 1, slot(intern_system_symbol("EQL"), 1));
    return table;
}

CellRef make_hostile(int index, const Settings& settings) {
    const HostileValue& v = HostileValues[index];
    if (v.source) return evaluate_text(v.source);
    std::string label = v.label;
    if (label == "huge-float") return make_flonum(DBL_MAX);
    if (label == "tiny-float") return make_flonum(4.9406564584124654e-324);
    if (label == "longest-string") return longest_string(settings.string_length);
    if (label == "circular-list") return circular_list();
    if (label == "deep-list") return deep_list(settings.nesting_depth);
    return hash_table();
}

// The values live in one vector, a root for as long as the child runs.
CellRef make_all_hostile(const Settings& settings) {
    Protected values(new_array(HostileCount));
    for (int i = 0; i < HostileCount; ++i) {
        ContextFrame trap(ErrorTrap | CleanUpTarget | TopLevelTarget | BreakLevelTarget, make_integer(1));
        try {
            CellRef v = make_hostile(i, settings);
            set_slot(values, i, v);
        } catch (const Unwind& u) {
            if (!trap.resumes(u)) throw;
            report(std::string("setup-failed ") + HostileValues[i].label);
            _exit(3);
        }
    }
    return values;
}

// True when the call returned, false when it signalled a Lisp error.
bool call_builtin(CellRef function, CellRef values, const Call& call) {
    ContextFrame frame(ErrorTrap | CleanUpTarget | TopLevelTarget | BreakLevelTarget, NIL);
    try {
        CellRef* base = open_frame(function);
        for (int a : call) push_arg(slot(values, a));
        close_frame(base, static_cast<int>(call.size()));
        apply_frame(static_cast<int>(call.size()));
        return true;
    } catch (const Unwind& u) {
        if (!frame.resumes(u)) throw;
        return false;
    }
}

void verify_or_report(const char* when) {
    collect_garbage();
    std::string faults = verify_heap();
    if (faults.empty()) return;
    report(std::string("heap-fault ") + when + ": " + faults.substr(0, faults.find('\n')));
    _exit(4);
}

[[noreturn]] void run_child(int row, const std::string& name, const Settings& settings,
                            const std::filesystem::path& scratch) {
    std::filesystem::current_path(scratch);
    confine_to_directory(scratch.string());
    unsetenv("KORVA_SCREEN_PNG");  // the screen's picture file lies wherever it names
    int log = open("output.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);  // console and standard-input reads meet the end of input
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    try {
        Protected function(slot(intern_system_symbol(name), 1));
        // Made in the mode chosen: made without the stress collections they
        // would grow the heap, and every collection under stress sweeps it all.
        Protected values(make_all_hostile(settings));
        // Filling the heap must end soon, also when every allocation collects:
        // a call that builds a long list before its error (REMOVE or PRINT on
        // the circular list build 65519 conses) then meets "insufficient node
        // space" after a few thousand collections instead of sixty thousand.
        set_cell_store_capacity(cell_store_end() + (gc_stress ? 12000 : 4000000));
        std::vector<Call> calls = calls_for(row, settings);
        for (size_t i = 0; i < calls.size(); ++i) {
            report("call " + std::to_string(i));
            call_builtin(function, values, calls[i]);
            if (settings.verify_every > 0 && (i + 1) % settings.verify_every == 0) verify_or_report("after a call");
        }
        verify_or_report("at the end");
    } catch (const ProgramExit&) {
        report("left-the-program");
        _exit(5);
    }
    report("done");
    _exit(0);
}

// --- the parent ------------------------------------------------------------

struct Outcome {
    bool finding = false;
    std::string text;
    size_t calls = 0;
};

std::string log_tail(const std::filesystem::path& scratch) {
    FILE* f = std::fopen((scratch / "output.log").c_str(), "rb");
    if (!f) return "";
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, size > 1500 ? size - 1500 : 0, SEEK_SET);
    std::string text(1500, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    return text;
}

Outcome sweep_one(int row, const std::string& name, const Settings& settings) {
    std::vector<Call> calls = calls_for(row, settings);
    char pattern[] = "/tmp/korva-sweep-XXXXXX";
    if (!mkdtemp(pattern)) return {true, "cannot make a scratch directory", 0};
    std::filesystem::path scratch = pattern;
    int channel[2];
    if (pipe(channel) != 0) return {true, "cannot make a pipe", 0};
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        report_fd = channel[1];
        run_child(row, name, settings, scratch);
    }
    close(channel[1]);

    Outcome outcome;
    std::string pending, last_line;
    long current = -1;
    bool overrun = false;
    struct pollfd p = {channel[0], POLLIN, 0};
    for (;;) {
        int ready = poll(&p, 1, settings.budget_seconds * 1000);
        if (ready == 0) {
            overrun = true;
            kill(child, SIGKILL);
            break;
        }
        char buffer[4096];
        ssize_t n = read(channel[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            last_line = pending.substr(0, end);
            if (last_line.rfind("call ", 0) == 0) current = std::stol(last_line.substr(5));
        }
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.calls = current < 0 ? 0 : static_cast<size_t>(current) + 1;
    std::string call_text = current >= 0 && static_cast<size_t>(current) < calls.size()
                                ? describe(name, calls[current])
                                : "(" + name + " ...)";
    if (overrun) {
        outcome = {true, "overrun: no end within " + std::to_string(settings.budget_seconds) + " s: " + call_text,
                   outcome.calls};
    } else if (last_line != "done" || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                              : "exit status " + std::to_string(WEXITSTATUS(status));
        outcome = {true, "crash (" + how + ", last report \"" + last_line + "\") in or after " + call_text +
                             "\n--- end of its output:\n" + log_tail(scratch),
                   outcome.calls};
    }
    std::filesystem::remove_all(scratch);
    return outcome;
}

struct SweepRun {
    Settings settings;
    int status = 0;
};

void* sweep_thread(void* argument) {
    auto* run = static_cast<SweepRun*>(argument);
    const Settings& settings = run->settings;
    record_stack_reference(InterpreterStackBytes - (size_t{1} << 20));
    initialise_memory();
    build_initial_system();
    auto started = std::chrono::steady_clock::now();
    int swept = 0, findings = 0;
    size_t total_calls = 0;
    std::vector<std::string> skipped;
    for (int row = 0; row <= PrimitiveRowCount; ++row) {
        const PrimitiveEntry& entry = PrimitiveTable[row];
        if (!entry.name || (entry.kind & 31) != Subr) continue;
        std::string name = entry.name;
        if (!settings.only.empty() && name != settings.only) continue;
        if (Skipped.count(name)) {
            skipped.push_back(name);
            continue;
        }
        Outcome outcome = sweep_one(row, name, settings);
        swept += 1;
        total_calls += outcome.calls;
        if (outcome.finding) {
            findings += 1;
            std::printf("FINDING %s: %s\n", name.c_str(), outcome.text.c_str());
            std::fflush(stdout);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("skipped (they block or leave the process):");
    for (const auto& s : skipped) std::printf(" %s", s.c_str());
    std::printf("\nswept %d built-ins, %zu calls in %.1f s\n", swept, total_calls, seconds);
    std::printf("%d passed, %d failed\n", swept - findings, findings);
    run->status = (findings == 0 && swept > 0) ? 0 : 1;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    SweepRun run;
    Settings& s = run.settings;
    if (std::getenv("KORVA_GC_STRESS")) {
        // Every allocation collects and verifies the heap: fewer calls, and
        // a long string and a deep list of a size that copying them cell by
        // cell (string streams, FORMAT) ends within the budget.
        s.sample = 20;
        s.pair_stride = 3;
        s.budget_seconds = 120;
        s.verify_every = 0;
        s.nesting_depth = 1000;
        s.string_length = 1000;
    }
    if (std::getenv("KORVA_SANITIZED")) s.budget_seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--only") s.only = value;
        else if (option == "--sample") s.sample = std::stoi(value);
        else if (option == "--pairs") s.pair_stride = value == "all" ? 1 : std::stoi(value);
        else if (option == "--budget") s.budget_seconds = std::stoi(value);
        else if (option == "--verify-every") s.verify_every = std::stoi(value);
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    // The interpreter's own stack: deep structures recurse as far as in korva.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, InterpreterStackBytes);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, sweep_thread, &run) != 0) return 2;
    pthread_join(thread, nullptr);
    return run.status;
}
