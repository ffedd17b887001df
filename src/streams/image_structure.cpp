#include "streams/image_structure.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "heap/cell_store.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "symbols/package.h"

namespace korva {

namespace {

const char* const Corrupted = "image file corrupted";

// The kinds of list the checks walk. The lists of closures may share their
// conses (closures made from one lambda expression, or in one environment):
// those kinds have a bit each, and a cons found sound as the start of a list
// of such a kind needs no second walk for it. The lists of packages are each
// walked once.
enum ListKind : uint8_t {
    ParameterList = 1,  // symbols
    OptionalList = 2,   // (symbol init supplied-p)
    AuxList = 4,        // (symbol init)
    KeyList = 8,        // (keyword symbol init supplied-p)
    AnyList = 16,       // any elements
    FrameList = 32,     // lists
    NameList = 64,      // strings
    BucketList = 65,    // symbols
    PackageList = 66,   // packages
};

uint8_t shared_kind_bit(ListKind kind) { return kind < NameList ? kind : 0; }

class StructureChecker {
public:
    // Zero pages from the host: only the cells the walks pass are touched.
    StructureChecker(CellRef package_list, CellRef end)
        : package_list_(package_list), sound_as_(static_cast<uint8_t*>(std::calloc(end, 1))), budget_(8L * end) {
        if (!sound_as_) throw std::bad_alloc();
    }

    bool sound(const std::vector<CellRef>& packages, const std::vector<CellRef>& closures) {
        // Every package, in the list or not: a symbol's home or a use list
        // may name one that is not.
        for (CellRef package : packages)
            if (!sound_package(package)) return false;
        for (CellRef closure : closures)
            if (!sound_closure(closure)) return false;
        if (!walk(package_list_, PackageList)) return false;
        CellRef korva = NIL, keyword = NIL;
        for (CellRef p = package_list_; p != NIL; p = cdr(p)) {
            CellRef package = car(p);
            if (has_name(package, "KORVA")) korva = package;
            if (has_name(package, "KEYWORD")) keyword = package;
        }
        return korva != NIL && keyword != NIL && has_system_handles(korva);
    }

private:
    static uint8_t type_at(CellRef r) { return type_byte(r); }
    static bool is_symbol(CellRef r) { return type_byte(r) == Symbol; }
    static bool is_cons(CellRef r) { return consp(r); }
    static std::string_view string_of(CellRef s) { return {string_text(s), static_cast<size_t>(string_length(s))}; }
    static std::string_view symbol_name(CellRef s) { return string_of(slot(s, 3)); }

    bool element_ok(ListKind kind, CellRef x) {
        switch (kind) {
            case NameList: return type_at(x) == String;
            case ParameterList:
            case BucketList: return is_symbol(x);
            case PackageList: return type_at(x) == Package;
            case OptionalList: return entry(x, 3);
            case AuxList: return entry(x, 2);
            case KeyList: return entry(x, 4) && is_symbol(car(cdr(x)));
            case AnyList: return true;
            case FrameList: return walk(x, AnyList);
        }
        return false;
    }

    // A proper list whose elements suit its kind. A list that ends in an atom
    // or comes round to itself (Brent's method finds that) is unsound. One
    // budget of steps bounds all walks: a sound image walks each cons once
    // for each kind at most, and lists of packages that share their tails
    // cannot make this slow.
    bool walk(CellRef list, ListKind kind) {
        uint8_t bit = shared_kind_bit(kind);
        uint8_t* sound_as = sound_as_.get();
        CellRef p = list, tortoise = list;
        for (size_t steps = 0, power = 1; p != NIL && !(sound_as[p] & bit);) {
            if (!is_cons(p) || --budget_ < 0 || !element_ok(kind, car(p))) return false;
            p = cdr(p);
            if (p == tortoise) return false;
            if (++steps == power) {
                tortoise = p;
                power *= 2;
                steps = 0;
            }
        }
        if (bit)
            for (CellRef q = list; q != p; q = cdr(q)) sound_as[q] |= bit;
        return true;
    }

    // A proper list of exactly `length` elements whose first is a symbol.
    bool entry(CellRef list, int length) {
        if (!is_cons(list) || !is_symbol(car(list))) return false;
        int n = 0;
        for (CellRef p = list; p != NIL; p = cdr(p))
            if (!is_cons(p) || ++n > length) return false;
        return n == length;
    }

    bool has_name(CellRef package, std::string_view name) {
        for (CellRef p = slot(package, PackageNamesSlot); p != NIL; p = cdr(p))
            if (string_of(car(p)) == name) return true;
        return false;
    }

    bool sound_package(CellRef package) {
        if (!walk(slot(package, PackageNamesSlot), NameList) ||
            !walk(slot(package, PackageShadowingSlot), BucketList) ||
            !walk(slot(package, PackageUseSlot), PackageList) ||
            !walk(slot(package, PackageUsedBySlot), PackageList))
            return false;
        CellRef internal = slot(package, PackageInternalSlot);
        CellRef external = slot(package, PackageExternalSlot);
        return sound_table(external) && (internal == external || sound_table(internal));
    }

    bool sound_table(CellRef table) {
        for (int i = 0; i < PackageBuckets; ++i)
            if (!walk(slot(table, i), BucketList)) return false;
        return true;
    }

    // A symbol of KORVA by name, NIL when there is none.
    CellRef korva_symbol(CellRef korva, std::string_view name) {
        for (int table = PackageInternalSlot; table <= PackageExternalSlot; ++table) {
            CellRef buckets = slot(korva, table);
            for (int i = 0; i < PackageBuckets; ++i)
                for (CellRef p = slot(buckets, i); p != NIL; p = cdr(p))
                    if (symbol_name(car(p)) == name) return car(p);
        }
        return NIL;
    }

    // The system finds these by name in KORVA again: *PACKAGE*, and the
    // constants holding the classes CLASS and OBJECT.
    bool has_system_handles(CellRef korva) {
        if (korva_symbol(korva, "*PACKAGE*") == NIL) return false;
        for (const char* name : {"CLASS", "OBJECT"}) {
            CellRef symbol = korva_symbol(korva, name);
            if (symbol == NIL || type_at(slot(symbol, 0)) != Object) return false;
        }
        return true;
    }

    // What make_closure builds: the name and kind symbols, the parameter
    // lists with their entries, and environments that are lists of lists.
    bool sound_closure(CellRef c) {
        auto part = [&](int i) { return slot(c, i); };
        if (!is_symbol(part(0)) || !is_symbol(part(1)) || !is_symbol(part(4))) return false;
        if (!walk(part(2), ParameterList) || !walk(part(3), OptionalList) || !walk(part(6), AuxList)) return false;
        CellRef keys = part(5);
        if (is_cons(keys) && is_symbol(car(keys))) {
            if (symbol_name(car(keys)) != "&ALLOW-OTHER-KEYS") return false;
            keys = cdr(keys);
        }
        return walk(keys, KeyList) && walk(part(7), AnyList) && walk(part(8), FrameList) && walk(part(9), FrameList);
    }

    CellRef package_list_;
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> sound_as_;  // by cell number: the kinds it starts a sound list of
    long budget_;
};

}  // namespace

const char* check_image_structure(CellRef package_list, const std::vector<CellRef>& packages,
                                  const std::vector<CellRef>& closures) {
    CellRef end = FirstHeapCell + static_cast<CellRef>(heap.total_cells);
    return StructureChecker(package_list, end).sound(packages, closures) ? nullptr : Corrupted;
}

}  // namespace korva
