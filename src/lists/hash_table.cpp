#include "lists/hash_table.h"

#include <cstring>
#include <string_view>

#include "core/arg_fetch.h"
#include "core/counted_walk.h"
#include "core/equality.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "lists/list_test.h"
#include "symbols/hashing.h"
#include "symbols/symbol.h"

namespace korva {

namespace {

constexpr int TestSlot = 1;
constexpr int FirstBucket = 2;
constexpr int DefaultSize = 31;

int bucket_count(CellRef table) { return slot_count(table) - FirstBucket; }

// A STRUCT of type HASH-TABLE made by other means may have no bucket at all:
// there would be nothing to hash into.
void check_table(CellRef table) {
    if (!is_hash_table(table) || bucket_count(table) < 1) bad_argument_type(table);
}

int bucket_slot(CellRef key, CellRef table) { return FirstBucket + hash_object(key, bucket_count(table)); }

// Equal keys of an EQUAL table: keys that share a bucket tend to differ at
// their end, and most are short.
bool same_text(CellRef string, std::string_view text) {
    size_t n = text.size();
    if (static_cast<size_t>(string_length(string)) != n) return false;
    const char* bytes = string_text(string);
    if (n > 16) return std::memcmp(bytes, text.data(), n) == 0;
    for (size_t i = n; i-- > 0;)
        if (bytes[i] != text[i]) return false;
    return true;
}

// A bucket walk that runs no Lisp, so raw references stay valid. Counted: a
// bucket list made circular by hand ends with "circular list".
template <typename Same>
CellRef find_link_natively(CellRef bucket_list, Same same_key) {
    ConsCount walk;
    for (CellRef p = bucket_list; consp(p); p = cdr(p)) {
        walk.step();
        if (consp(car(p)) && same_key(car(car(p)))) return p;
    }
    return NIL;
}

// The cons of the bucket list that holds the key's entry, or NIL.
CellRef find_link(CellRef key, CellRef table, int bucket) {
    NativeComparison compare = native_comparison(slot(table, TestSlot));
    if (compare == equal && stringp(key)) {
        std::string_view text = string_view_of(key);
        return find_link_natively(slot(table, bucket), [&](CellRef k) { return stringp(k) && same_text(k, text); });
    }
    if (compare) return find_link_natively(slot(table, bucket), [&](CellRef k) { return compare(key, k); });
    ConsCount walk;
    Protected kept_key(key), test(slot(table, TestSlot));
    for (Protected p(slot(table, bucket)); consp(p); p = cdr(p)) {
        walk.step();
        if (consp(car(p)) && call_with_two_args(test, kept_key, car(car(p))) != NIL) return p;
    }
    return NIL;
}

// Unlinks a cons of a bucket list, found again by identity: a test that ran
// Lisp code may have changed the bucket since. False when it is gone.
bool unlink(CellRef table, int bucket, CellRef link) {
    CellRef p = slot(table, bucket);
    if (p == link) {
        set_slot(table, bucket, cdr(link));
        return true;
    }
    ConsCount walk;
    for (; consp(p); p = cdr(p)) {
        walk.step();
        if (cdr(p) == link) {
            set_cdr(p, cdr(link));
            return true;
        }
    }
    return false;
}

}  // namespace

bool is_hash_table(CellRef object) {
    return type_of_cell(object) == Struct && slot_count(object) > 0 && slot(object, 0) == sym::hash_table;
}

void hash_put(CellRef key, CellRef table, CellRef value) {
    ProtectGuard guard(key, table, value);
    check_table(table);
    int bucket = bucket_slot(key, table);
    CellRef link = find_link(key, table, bucket);
    if (link != NIL) {
        set_cdr(car(link), value);
        return;
    }
    Protected entry(make_cons(key, value));
    CellRef cell = make_cons(entry, slot(table, bucket));
    set_slot(table, bucket, cell);
}

CellRef lisp_make_hash_table() {
    int size = DefaultSize;
    CellRef size_arg = NIL;
    if (take_keyword_arg(sym::key_size, &size_arg)) {
        if (!fixnump(size_arg) || fixnum_value(size_arg) <= 0) bad_argument_type(size_arg);
        size = fixnum_value(size_arg);
    }
    CellRef test = NIL;
    if (!take_keyword_arg(sym::key_test, &test)) test = global_function(sym::eql);
    check_other_keys();
    // The allocator's own limit, met before size + 2 could overflow.
    if (size > MaxSlots) error_no_arg("array too large");
    // The test is an argument, kept by the ArgFrame, or EQL's definition.
    CellRef table = new_struct(sym::hash_table, size + 1);
    set_slot(table, TestSlot, test);
    return table;
}

CellRef lisp_gethash() {
    CellRef key = next_arg();
    CellRef table = next_struct_arg();
    CellRef fallback = more_args() ? next_arg() : NIL;
    check_no_more_args();
    check_table(table);
    CellRef link = find_link(key, table, bucket_slot(key, table));
    MultipleValues.count = 2;
    MultipleValues.values[0] = link == NIL ? fallback : cdr(car(link));
    MultipleValues.values[1] = link == NIL ? NIL : sym::t;
    return MultipleValues.values[0];
}

CellRef lisp_remhash() {
    CellRef key = next_arg();
    CellRef table = next_struct_arg();
    check_no_more_args();
    check_table(table);
    int bucket = bucket_slot(key, table);
    CellRef link = find_link(key, table, bucket);
    return link != NIL && unlink(table, bucket, link) ? sym::t : NIL;
}

CellRef lisp_clrhash() {
    CellRef table = next_struct_arg();
    check_no_more_args();
    check_table(table);
    for (int b = slot_count(table) - 1; b >= FirstBucket; --b) set_slot(table, b, NIL);
    return table;
}

CellRef lisp_hash_table_count() {
    CellRef table = next_struct_arg();
    check_no_more_args();
    check_table(table);
    ConsCount walk;
    for (int b = FirstBucket; b < slot_count(table); ++b)
        for (CellRef p = slot(table, b); consp(p); p = cdr(p)) walk.step();
    return make_integer(static_cast<int32_t>(walk.count()));
}

// Buckets from the last to the first, entries newest first. The next link is
// read before the call, so the function may remove the entry it is given.
CellRef lisp_maphash() {
    CellRef function = next_arg();
    CellRef table = next_struct_arg();
    check_no_more_args();
    check_table(table);
    long limit = heap.total_cells;
    for (int b = slot_count(table) - 1; b >= FirstBucket; --b) {
        ConsCount walk(limit);
        Protected p(slot(table, b)), next;
        for (; consp(p); p = next.value) {
            walk.step();
            next = cdr(p);
            if (consp(car(p))) call_with_two_args(function, car(car(p)), cdr(car(p)));
        }
    }
    return NIL;
}

}  // namespace korva
