/*
 * Lists the symbol names that complete the word before the cursor, written to the debug stream.
 * completion_word cuts the word at the nearest delimiter. list_completions resolves a package
 * prefix — "pkg:" for external symbols only, "pkg::" for all, a leading colon for KEYWORD — or
 * falls back to the value of *PACKAGE*. tables_to_search picks the symbol tables, matching_names
 * collects case-insensitive prefix matches, and write_listing wraps them into lines.
 */
#include "host/completion.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/vector_space.h"
#include "streams/messages.h"

namespace korva {

namespace {

constexpr int ListingWidth = 78;
constexpr const char* WordDelimiters = " \"'`()\\|";

std::string string_value(CellRef s) { return std::string(string_text(s), static_cast<size_t>(string_length(s))); }

// Compares each package's name list (slot 5) exactly; the caller upper-cases the prefix first.
CellRef package_named(const std::string& name) {
    for (CellRef p = PackageList; consp(p); p = cdr(p)) {
        for (CellRef n = slot(car(p), 5); consp(n); n = cdr(n)) {
            if (stringp(car(n)) && string_value(car(n)) == name) return car(p);
        }
    }
    return NIL;
}

// A name shorter than the prefix never matches; letters compare after toupper, so "ca" matches
// CAR.
bool starts_with_ignoring_case(CellRef symbol, const std::string& prefix) {
    CellRef name = slot(symbol, 3);
    if (!stringp(name) || string_length(name) < static_cast<int>(prefix.size())) return false;
    const char* text = string_text(name);
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// The symbol tables to search, in order.
std::vector<CellRef> tables_to_search(CellRef package, bool with_internals) {
    // Slot 1 comes first and is the only table for a single-colon prefix. With internals, slot 0
    // follows, then slot 1 of every package in the slot 3 list.
    std::vector<CellRef> tables{slot(package, 1)};
    if (!with_internals) return tables;
    // KEYWORD keeps one table as both: search it once.
    if (slot(package, 0) != slot(package, 1)) tables.push_back(slot(package, 0));
    for (CellRef u = slot(package, 3); consp(u); u = cdr(u)) tables.push_back(slot(car(u), 1));
    return tables;
}

// The matches are collected before anything is written: writing may run a
// collection, and the tables are walked through raw references.
std::vector<std::string> matching_names(const std::vector<CellRef>& tables, const std::string& prefix) {
    std::vector<std::string> names;
    for (CellRef table : tables) {
        // Skips any table that is not an array.
        if (type_byte(table) != Array) continue;
        for (int bucket = slot_count(table) - 1; bucket >= 0; --bucket) {
            for (CellRef s = slot(table, bucket); consp(s); s = cdr(s)) {
                if (symbolp(car(s)) && starts_with_ignoring_case(car(s), prefix)) names.push_back(string_value(slot(car(s), 3)));
            }
        }
    }
    return names;
}

void write_listing(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        int column = debug_io_column();
        // Breaks the line before a name that would pass column 78, unless the column is already 0.
        // Every name is followed by a space.
        if (column > 0 && column + static_cast<int>(name.size()) > ListingWidth) debug_io_text("\n");
        debug_io_text(name + " ");
    }
}

}  // namespace

// Walks back from the cursor to a delimiter: "(car foo" with the cursor at 8 gives "foo". Colons
// are not delimiters, so "lisp::ca" stays whole.
std::string completion_word(const std::string& line, int cursor) {
    int start = cursor;
    while (start > 0 && !std::strchr(WordDelimiters, line[start - 1])) --start;
    return line.substr(static_cast<size_t>(start), static_cast<size_t>(cursor - start));
}

void list_completions(const std::string& line, int cursor) {
    std::string word = completion_word(line, cursor);
    if (word.empty()) return;
    CellRef package = NIL;
    bool with_internals = true;
    size_t colon = word.find(':');
    if (colon != std::string::npos) {
        std::string package_name;
        // ":te" means KEYWORD with external symbols only; "::te" reaches the check below with the
        // second colon and searches internals too.
        if (colon == 0) {
            package_name = "KEYWORD";
        } else {
            package_name = word.substr(0, colon);
            for (char& c : package_name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        package = package_named(package_name);
        if (package == NIL) return;
        size_t after = colon + 1;
        with_internals = after < word.size() && word[after] == ':';
        if (with_internals) ++after;
        word = word.substr(after);
        // A bare prefix such as "lisp:" lists nothing.
        if (word.empty()) return;
    } else {
        // Nothing is listed when *PACKAGE* is unset or its value is not a package.
        if (sym::package == NIL) return;
        package = slot(sym::package, 0);
        if (type_byte(package) != Package) return;
    }
    write_listing(matching_names(tables_to_search(package, with_internals), word));
}

}  // namespace korva
