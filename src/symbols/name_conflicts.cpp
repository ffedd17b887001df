/*
 * Detects name conflicts for export, use and unintern, and writes their reports. A conflict is a
 * different symbol of the same name that a package would see, unless that package shadows the
 * name. The export and use checks report every conflict in a pass, then signal a continuable error
 * and scan again once continued, so conflicts can be resolved and retried. The unintern check
 * fails at its first conflict.
 */
#include "symbols/name_conflicts.h"

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "core/system_symbols.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/format.h"
#include "streams/messages.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"
#include "streams/string_streams.h"
#include "symbols/package.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"

namespace korva {

namespace {

const std::string RecheckText = "recheck for conflicts";

// Restores the ProtectStack pointer on scope exit, for a variable number of entries.
class ProtectMark {
public:
    // Saving top here and putting it back in the destructor drops every entry pushed since, even
    // when an error unwinds the frame.
    ProtectMark() : saved_(protect_stack.top) {}
    ~ProtectMark() { protect_stack.top = saved_; }
    ProtectMark(const ProtectMark&) = delete;
    ProtectMark& operator=(const ProtectMark&) = delete;

private:
    CellRef** saved_;
};

}  // namespace

void report_name_conflict(std::string_view control, std::initializer_list<CellRef> arguments) {
    // The arguments are copied into a vector so that protect can hold each one's address. mark is
    // declared after held, so the entries are dropped before the vector goes away.
    std::vector<CellRef> held(arguments);
    ProtectMark mark;
    for (CellRef& argument : held) protect(&argument);
    Protected text(make_string_from_text(control));
    // The value of *DEBUG-IO* is read from slot 0 of its symbol; the symbol itself is NIL while it
    // does not exist yet.
    CellRef target = sym::debug_io == NIL ? NIL : slot(sym::debug_io, 0);
    if (streamp(target)) {
        format_to_stream(target, text, held.data(), static_cast<int>(held.size()));
        return;
    }
    // Before *DEBUG-IO* holds a stream the report goes to the console as text.
    Protected buffer(new_unnamed_stream());
    format_to_stream(buffer, text, held.data(), static_cast<int>(held.size()));
    std::string report = take_queue_text(buffer);
    // Inside the fresh buffer ~& sees column 0 and writes nothing, so the fresh line is started
    // here against the console's own column.
    if (debug_io_column() != 0) debug_io_text("\n");
    debug_io_text(report);
}

bool shadows_name_of(CellRef package, CellRef symbol) {
    std::string_view name = symbol_name_view(symbol);
    for (CellRef p = slot(package, PackageShadowingSlot); consp(p); p = cdr(p)) {
        if (symbol_name_view(car(p)) == name) return true;
    }
    return false;
}

void check_export_conflicts(CellRef symbol, CellRef package) {
    ProtectGuard guard(symbol, package);
    for (;;) {
        bool found = false;
        // users is Protected because writing a report allocates.
        for (Protected users(slot(package, PackageUsedBySlot)); consp(users); users = cdr(users)) {
            CellRef user = car(users);
            SymbolLookup other = find_symbol(symbol_name_view(symbol), user);
            // A user that shadows the name keeps its own symbol, so that is no conflict.
            if (other.code == NotFound || other.symbol == symbol || shadows_name_of(user, symbol)) continue;
            report_name_conflict("~&Name conflict with ~s in ~s~%  when exporting ~s from ~s",
                                 {other.symbol, user, symbol, package});
            found = true;
        }
        if (!found) return;
        continuable_error(RecheckText, "name conflicts", UnboundMarker);
    }
}

void check_use_conflicts(CellRef used, CellRef user) {
    ProtectGuard guard(used, user);
    for (;;) {
        bool found = false;
        // Every external symbol of the used package is looked up in the user, bucket by bucket.
        for (int index = 0; index < PackageBuckets; ++index) {
            for (Protected p(slot(slot(used, PackageExternalSlot), index)); consp(p); p = cdr(p)) {
                CellRef symbol = car(p);
                SymbolLookup other = find_symbol(symbol_name_view(symbol), user);
                if (other.code == NotFound || other.symbol == symbol || shadows_name_of(user, symbol)) continue;
                report_name_conflict("~&Name conflict of ~s and ~s~%  when using ~s in ~s",
                                     {symbol, other.symbol, used, user});
                found = true;
            }
        }
        if (!found) return;
        continuable_error(RecheckText, "name conflicts", UnboundMarker);
    }
}

void check_unintern_conflicts(CellRef symbol, CellRef package) {
    // Only a shadowing symbol hides inherited ones; when it is not shadowing, removing it uncovers
    // nothing new.
    if (!shadows_name_of(package, symbol)) return;
    std::string_view name = symbol_name_view(symbol);
    int index = bucket_index(name);
    bool have_first = false;
    CellRef first = NIL;
    for (CellRef used = slot(package, PackageUseSlot); consp(used); used = cdr(used)) {
        CellRef found;
        // A name falls in the same bucket in every table, so only that bucket of each used
        // package's external table is searched.
        if (!find_in_bucket(name, slot(slot(car(used), PackageExternalSlot), index), &found)) continue;
        if (!have_first) {
            have_first = true;
            first = found;
        } else if (found != first) {
            report_name_conflict("~&Name conflict of ~s and ~s~%  when uninterning ~s from ~s",
                                 {found, first, symbol, package});
            error_no_arg("name conflict");
        }
    }
}

}  // namespace korva
