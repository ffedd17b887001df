// libFuzzer target: restoring a workspace image must never crash or hang. An
// image that is refused leaves the running heap exactly as it was; one that
// is taken replaces it, and the restored system must stand a collection,
// printing every symbol of every package and interning, and save a sound
// image again.
//
// The inputs are images of this build, mutated: run with KORVA_IMAGE_SEEDS set
// to a directory, the target writes its seed images there and exits
// (tests/fuzz/run_image_fuzz does this first). An input that starts with "P"
// is instead a list of changes to the image of the fuzzer's own system, five
// bytes each (an offset and a byte to XOR there): small changes leave more
// images whole enough to be taken.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/eval.h"
#include "core/native_stack.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/cell_store.h"
#include "heap/collector.h"
#include "heap/constructors.h"
#include "heap/memory.h"
#include "heap/vector_space.h"
#include "reader/printer.h"
#include "reader/reader.h"
#include "streams/image_install.h"
#include "streams/image_reader.h"
#include "streams/image_writer.h"
#include "streams/stream_io.h"
#include "support/heap_fingerprint.h"
#include "support/reader_world_setup.h"
#include "symbols/package.h"
#include "symbols/symbol_table.h"

using namespace korva;

namespace {

// Definitions whose cells cover every kind the image holds.
const char* const WorldForms[] = {
    "(defun f (a &optional (b 2) &rest r &key k &allow-other-keys &aux (z 1)) (list a b r k z))",
    "(defmacro m (x) (list 'quote x))",
    "(setq c (let ((x 1)) (function (lambda () x))))",
    "(setq l (list 1 -70000 2.5 3/4 #c(1 2) #c(1.5 2.5) \"str\" #\\a (make-array 3) 'f :k))",
    "(putprop 'f 'v 'p)",
    "(make-package \"FZ\" :nicknames '(\"FZN\") :use '(\"KORVA\"))",
    "(setq u (make-symbol \"UNINTERNED\"))",
    "(setq k (send class :new '(a b) '(cv)))",
    "(send k :answer :get-a '() '(a))",
    "(setq i (send k :new))",
    "(defstruct pt x (y 0))",
    "(setq s (make-pt :x 1))",
    "(setq h (make-hash-table :test 'equal))",
    "(setf (gethash \"k\" h) 1 (gethash '(a) h) 2)",
};

std::vector<uint8_t> baseline;  // the system every input starts from
long refused = 0, taken = 0;

void report() { std::fprintf(stderr, "image_fuzz: %ld images refused, %ld taken\n", refused, taken); }

CellRef stream_of(const std::string& text) {
    Protected s(new_unnamed_stream());
    for (unsigned char c : text) put_char(s, c);
    return s;
}

// Runs body in a silent error trap; false when an error or exit ended it.
template <typename Body>
bool trapped(Body body) {
    ContextFrame trap(ErrorTrap, NIL);
    try {
        body();
        return true;
    } catch (const Unwind& u) {
        if (!trap.resumes(u)) throw;
        return false;
    }
}

void build_world() {
    initialise_memory();
    support::build_reader_world();
    for (const char* form : WorldForms) {
        bool ok = trapped([&] {
            Protected stream(stream_of(form)), expression;
            if (read_expression(stream, &expression.value)) eval_form(expression);
        });
        if (!ok) std::abort();
    }
    Protected queue(stream_of("queued"));
    set_slot(intern_symbol("Q", UserPackage), 0, queue);
    collect_garbage();
}

// The restored system stands a collection, printing every symbol of every
// package and interning, and saves an image that is itself sound. Nothing of
// the image's own code runs: no reading (its readtable may name its
// closures), no collection hook.
void use_restored_system() {
    set_slot(sym::gc_hook, 0, NIL);
    collect_garbage();
    for (CellRef packages = PackageList; consp(packages); packages = cdr(packages)) {
        CellRef package = car(packages);
        if (!is_live_package(package)) continue;
        for (int table = 0; table < 2; ++table)
            for (int i = 0; i < PackageBuckets; ++i)
                for (CellRef p = slot(slot(package, table), i); consp(p); p = cdr(p))
                    trapped([&] { print_to_string(car(p), true); });
    }
    trapped([] { intern_symbol("FUZZ-NEW-SYMBOL", UserPackage != NIL ? UserPackage : KorvaPackage); });
    collect_garbage();
    if (read_image(image_of_heap()).status != ImageRead::Ready) std::abort();
}

void install(const std::vector<uint8_t>& bytes) {
    ImageRead image = read_image(bytes);
    if (image.status != ImageRead::Ready) std::abort();
    install_image(*image.image);
}

void write_seed(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    record_stack_reference(size_t{8} << 20);
    // A small store keeps the memory of images that number far-off cells low.
    set_cell_store_capacity(1u << 22);
    // Built collecting at every allocation, the world's heap holds few free
    // cells, and its images number few: each input is read in little time.
    reserve_memory();
    gc_stress = true;
    build_world();
    gc_stress = false;
    baseline = image_of_heap();
    if (const char* seeds = std::getenv("KORVA_IMAGE_SEEDS")) {
        write_seed(std::string(seeds) + "/world.wks", baseline);
        install(baseline);  // a restored system, saved again
        collect_garbage();
        write_seed(std::string(seeds) + "/restored.wks", image_of_heap());
        // A change to the middle of the image and one to its end.
        write_seed(std::string(seeds) + "/changes", {'P', 0, 0x40, 0, 0, 1, 0xff, 0xff, 0xff, 0xff, 0x80});
        std::exit(0);
    }
    install(baseline);
    std::atexit(report);
    return 0;
}

std::vector<uint8_t> image_of_input(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] != 'P') return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> image = baseline;
    for (size_t i = 1; i + 5 <= size; i += 5) {
        uint32_t offset = uint32_t{data[i]} | uint32_t{data[i + 1]} << 8 | uint32_t{data[i + 2]} << 16 |
                          uint32_t{data[i + 3]} << 24;
        image[offset % image.size()] ^= data[i + 4];
    }
    return image;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t before = support::heap_fingerprint();
    ImageRead image = read_image(image_of_input(data, size));
    if (image.status != ImageRead::Ready) {
        if (support::heap_fingerprint() != before) std::abort();
        ++refused;
        return 0;
    }
    ++taken;
    try {
        install_image(*image.image);
        use_restored_system();
    } catch (const ProgramExit&) {
        std::abort();  // a checked image must never make a restore fatal
    }
    install(baseline);
    return 0;
}
