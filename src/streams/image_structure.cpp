#include "streams/image_structure.h"

#include <string_view>

#include "heap/constructors.h"
#include "symbols/package.h"

namespace korva {

namespace {

const char* const Corrupted = "image file corrupted";

// The kinds of list the checks walk, one bit each: a cons found sound as the
// start of a list of one kind needs no second walk for that kind.
enum ListKind : uint8_t {
    NameList = 1,      // strings
    SymbolList = 2,    // symbols
    PackageList = 4,   // packages
    OptionalList = 8,  // (symbol init supplied-p)
    AuxList = 16,      // (symbol init)
    KeyList = 32,      // (keyword symbol init supplied-p)
    AnyList = 64,      // any elements
    FrameList = 128,   // lists
};

class StructureChecker {
public:
    explicit StructureChecker(const ImageContents& image)
        : image_(image), sound_as_(image.end, 0), walked_by_(image.end, 0) {}

    bool sound() {
        // Every package, in the list or not: a symbol's home or a use list
        // may name one that is not.
        for (CellRef n = FirstOrdinaryCell; n < image_.end; ++n) {
            if (image_.types[n] == Package && !sound_package(n)) return false;
            if (image_.types[n] == Closure && !sound_closure(n)) return false;
        }
        if (!walk(image_.package_list, PackageList)) return false;
        CellRef korva = NIL, keyword = NIL;
        for (CellRef p = image_.package_list; p != NIL; p = image_.cdr(p)) {
            CellRef package = image_.car(p);
            if (has_name(package, "KORVA")) korva = package;
            if (has_name(package, "KEYWORD")) keyword = package;
        }
        return korva != NIL && keyword != NIL && has_system_handles(korva);
    }

private:
    uint8_t type_at(CellRef r) const { return r == NIL ? uint8_t{Symbol} : image_.types[r]; }
    bool is_symbol(CellRef r) const { return type_at(r) == Symbol; }
    bool is_cons(CellRef r) const { return type_at(r) == Cons; }
    std::string_view string_of(CellRef s) const {
        return {reinterpret_cast<const char*>(image_.bytes.data() + image_.data[s]), image_.count(s)};
    }
    std::string_view symbol_name(CellRef s) const { return string_of(image_.slot(s, 3)); }

    bool element_ok(ListKind kind, CellRef x) {
        switch (kind) {
            case NameList: return type_at(x) == String;
            case SymbolList: return is_symbol(x);
            case PackageList: return type_at(x) == Package;
            case OptionalList: return entry(x, 3);
            case AuxList: return entry(x, 2);
            case KeyList: return entry(x, 4) && is_symbol(image_.car(image_.cdr(x)));
            case AnyList: return true;
            case FrameList: return walk(x, AnyList);
        }
        return false;
    }

    // A proper list whose elements suit its kind. A list that ends in an atom
    // or comes round to itself is unsound. Conses already found sound for the
    // kind end the walk, so shared tails are walked once.
    bool walk(CellRef list, ListKind kind) {
        uint32_t walk_id = ++walks_;
        CellRef p = list;
        for (; p != NIL && !(sound_as_[p] & kind); p = image_.cdr(p)) {
            if (!is_cons(p) || walked_by_[p] == walk_id) return false;
            walked_by_[p] = walk_id;
            if (!element_ok(kind, image_.car(p))) return false;
        }
        for (CellRef q = list; q != p; q = image_.cdr(q)) sound_as_[q] |= kind;
        return true;
    }

    // A proper list of exactly `length` elements whose first is a symbol.
    bool entry(CellRef list, int length) {
        if (!is_cons(list) || !is_symbol(image_.car(list))) return false;
        int n = 0;
        for (CellRef p = list; p != NIL; p = image_.cdr(p))
            if (!is_cons(p) || ++n > length) return false;
        return n == length;
    }

    bool has_name(CellRef package, std::string_view name) {
        for (CellRef p = image_.slot(package, PackageNamesSlot); p != NIL; p = image_.cdr(p))
            if (string_of(image_.car(p)) == name) return true;
        return false;
    }

    bool sound_package(CellRef package) {
        if (!walk(image_.slot(package, PackageNamesSlot), NameList) ||
            !walk(image_.slot(package, PackageShadowingSlot), SymbolList) ||
            !walk(image_.slot(package, PackageUseSlot), PackageList) ||
            !walk(image_.slot(package, PackageUsedBySlot), PackageList))
            return false;
        CellRef internal = image_.slot(package, PackageInternalSlot);
        CellRef external = image_.slot(package, PackageExternalSlot);
        return sound_table(external) && (internal == external || sound_table(internal));
    }

    bool sound_table(CellRef table) {
        for (int i = 0; i < PackageBuckets; ++i)
            if (!walk(image_.slot(table, i), SymbolList)) return false;
        return true;
    }

    // A symbol of KORVA by name, NIL when there is none.
    CellRef korva_symbol(CellRef korva, std::string_view name) {
        for (int table = PackageInternalSlot; table <= PackageExternalSlot; ++table) {
            CellRef buckets = image_.slot(korva, table);
            for (int i = 0; i < PackageBuckets; ++i)
                for (CellRef p = image_.slot(buckets, i); p != NIL; p = image_.cdr(p))
                    if (symbol_name(image_.car(p)) == name) return image_.car(p);
        }
        return NIL;
    }

    // The system finds these by name in KORVA again: *PACKAGE*, and the
    // constants holding the classes CLASS and OBJECT.
    bool has_system_handles(CellRef korva) {
        if (korva_symbol(korva, "*PACKAGE*") == NIL) return false;
        for (const char* name : {"CLASS", "OBJECT"}) {
            CellRef symbol = korva_symbol(korva, name);
            if (symbol == NIL || type_at(image_.slot(symbol, 0)) != Object) return false;
        }
        return true;
    }

    // What make_closure builds: the name and kind symbols, the parameter
    // lists with their entries, and environments that are lists of lists.
    bool sound_closure(CellRef c) {
        auto slot = [&](int i) { return image_.slot(c, i); };
        if (!is_symbol(slot(0)) || !is_symbol(slot(1)) || !is_symbol(slot(4))) return false;
        if (!walk(slot(2), SymbolList) || !walk(slot(3), OptionalList) || !walk(slot(6), AuxList)) return false;
        CellRef keys = slot(5);
        if (is_cons(keys) && is_symbol(image_.car(keys))) {
            if (symbol_name(image_.car(keys)) != "&ALLOW-OTHER-KEYS") return false;
            keys = image_.cdr(keys);
        }
        return walk(keys, KeyList) && walk(slot(7), AnyList) && walk(slot(8), FrameList) && walk(slot(9), FrameList);
    }

    const ImageContents& image_;
    std::vector<uint8_t> sound_as_;    // by cell number: the kinds it starts a sound list of
    std::vector<uint32_t> walked_by_;  // by cell number: the last walk that passed
    uint32_t walks_ = 0;
};

}  // namespace

const char* check_image_structure(const ImageContents& image) {
    return StructureChecker(image).sound() ? nullptr : Corrupted;
}

}  // namespace korva
