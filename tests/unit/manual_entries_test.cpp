// Every named built-in of the initial system heads one entry of the user
// manual that gives its call form and a description, marked as a special
// form exactly when it is one; and every entry names something that exists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/primitive_table.h"
#include "manual_text.h"

namespace korva {
namespace {

using testing::ManualEntry;

// These marks are matched only as prefixes of a description; LibraryMark is also a prefix of
// LibraryAdditionsMark.
const std::string SpecialFormMark = "*Special form.*";
const std::string LibraryMark = "*Library";
const std::string LibraryAdditionsMark = "*Library additions* (";

// A text shorter than the prefix compares unequal, so it yields false rather than reading past its
// end.
bool starts_with(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Counts runs of non-whitespace; the description test needs at least two.
int word_count(const std::string& text) {
    std::istringstream words(text);
    int n = 0;
    for (std::string w; words >> w;) ++n;
    return n;
}

// Gathers, for each name, the entries it heads in manual order. The set drops a name repeated
// within one entry, such as `(foo x)`, `(foo x y)`, so a vector longer than one means the name
// heads two different entries.
std::map<std::string, std::vector<const ManualEntry*>> entries_by_name(const std::vector<ManualEntry>& entries) {
    std::map<std::string, std::vector<const ManualEntry*>> by_name;
    for (const auto& entry : entries)
        for (const auto& name : std::set<std::string>(entry.names.begin(), entry.names.end()))
            by_name[name].push_back(&entry);
    return by_name;
}

// Rows with a null name are skipped; if two rows share a name, the later row is kept.
std::map<std::string, int> named_rows() {
    std::map<std::string, int> rows;
    for (int row = 0; row < PrimitiveRowCount; ++row)
        if (PrimitiveTable[row].name) rows[PrimitiveTable[row].name] = row;
    return rows;
}

TEST(ManualEntries, EveryNamedBuiltInHeadsOneEntry) {
    auto lines = testing::manual_lines();
    ASSERT_FALSE(lines.empty()) << "cannot read " << MANUAL_FILE;
    auto entries = testing::manual_entries(lines);
    auto by_name = entries_by_name(entries);
    for (const auto& [name, row] : named_rows()) {
        auto found = by_name.find(name);
        if (found == by_name.end()) {
            ADD_FAILURE() << name << " has no entry in the manual";
            continue;
        }
        // Each entry after the first is reported against the first, so a name heading three
        // entries gives two failures.
        for (size_t i = 1; i < found->second.size(); ++i)
            ADD_FAILURE() << name << " heads the entries of lines " << found->second[0]->line << " and "
                          << found->second[i]->line;
        const ManualEntry& entry = *found->second[0];
        // The entry must start with SpecialFormMark exactly when the low five bits of the row's
        // kind equal 2.
        bool special_form = (PrimitiveTable[row].kind & 31) == 2;
        EXPECT_EQ(starts_with(entry.description, SpecialFormMark), special_form)
            << name << " (line " << entry.line << ") is " << (special_form ? "" : "not ")
            << "a special form, and its entry must say so exactly then";
        EXPECT_FALSE(starts_with(entry.description, LibraryMark)) << name << " is built in (line " << entry.line << ")";
    }
}

TEST(ManualEntries, EveryEntryGivesItsCallFormsAndADescription) {
    for (const auto& entry : testing::manual_entries(testing::manual_lines())) {
        for (const auto& call : entry.calls) {
            std::string fault = testing::call_form_fault(call);
            EXPECT_EQ(fault, "") << "line " << entry.line << ": the call form " << call;
        }
        std::string text = entry.description;
        // Strips a leading mark up to its closing '*', which is searched for from position 1;
        // "*Special form.* Binds x" leaves " Binds x", which is two words.
        for (const auto& mark : {SpecialFormMark, LibraryMark})
            if (starts_with(text, mark)) text = text.substr(text.find('*', 1) + 1);
        EXPECT_GE(word_count(text), 2) << "line " << entry.line << " needs a description after \" \u2014 \"";
    }
}

// Korva's answer, one line per form, to forms given on its standard input.
std::vector<std::string> korva_answers(const std::vector<std::string>& forms) {
    char input_name[] = "/tmp/korva-manual-XXXXXX";
    int fd = mkstemp(input_name);
    std::string text;
    for (const auto& form : forms) text += form + "\n";
    ssize_t written = write(fd, text.data(), text.size());
    close(fd);
    std::vector<std::string> answers;
    // A short write returns no answers, which makes the callers' size and emptiness checks fail.
    if (written != static_cast<ssize_t>(text.size())) return answers;
    // KORVAPATH is unset and stderr is merged into stdout, so error text also arrives as answers.
    std::string command = std::string("env -u KORVAPATH ") + KORVA_BINARY + " -w < " + input_name + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    char line[1024];
    while (out && std::fgets(line, sizeof line, out)) {
        std::string answer = line;
        if (!answer.empty() && answer.back() == '\n') answer.pop_back();
        answers.push_back(answer);
    }
    if (out) pclose(out);
    unlink(input_name);
    // Dropping the banner lines up answers[i] with forms[i], as long as each form prints exactly
    // one line.
    if (!answers.empty()) answers.erase(answers.begin());  // the banner
    return answers;
}

// Names that are no row of the table (NOT, FIRST and the other second names
// of built-ins) must still name built-ins of the running system.
TEST(ManualEntries, EveryEntryNamesABuiltIn) {
    auto rows = named_rows();
    std::vector<std::string> others;
    for (const auto& entry : testing::manual_entries(testing::manual_lines()))
        if (!starts_with(entry.description, LibraryMark))
            for (const auto& name : entry.names)
                if (!rows.count(name)) others.push_back(name);
    if (others.empty()) return;
    std::vector<std::string> forms;
    for (const auto& name : others)
        forms.push_back("(errset (type-of (symbol-function (find-symbol \"" + name + "\" \"KORVA\"))) nil)");
    auto answers = korva_answers(forms);
    // A count mismatch means some form printed more or fewer than one line, so the answers cannot
    // be paired.
    ASSERT_EQ(answers.size(), others.size());
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_TRUE(answers[i] == "(SUBR)" || answers[i] == "(FSUBR)")
            << others[i] << " has an entry but is no built-in: " << answers[i];
}

// The library's functions and macros (the fbound symbols of its package,
// read from korva with the library loaded) head entries marked as library
// additions, and such entries name nothing else.
TEST(ManualEntries, EveryLibraryFormHeadsOneEntryMarkedAsSuch) {
    // The second form walks every bucket of the package's obarray and prints "library: NAME" for
    // each fbound symbol. The other printed lines, such as values, are ignored by the prefix
    // filter below.
    auto answers = korva_answers({
        "(load \"korva-lib\" :verbose nil)",
        "(let ((table (package-obarray \"KORVA-LIB\")))"
        "  (dotimes (i (length table))"
        "    (dolist (s (aref table i)) (when (fboundp s) (format t \"library: ~a~%\" s)))))",
    });
    std::set<std::string> library;
    for (const auto& answer : answers)
        if (starts_with(answer, "library: ")) library.insert(answer.substr(9));
    ASSERT_FALSE(library.empty()) << "the library did not load";
    std::set<std::string> marked;
    for (const auto& entry : testing::manual_entries(testing::manual_lines())) {
        if (!starts_with(entry.description, LibraryMark)) continue;
        for (const auto& name : entry.names) {
            EXPECT_TRUE(library.count(name)) << name << " (line " << entry.line << ") is no form of the library";
            // The insert fails for a name already seen in an earlier library entry, or repeated
            // within the same entry.
            EXPECT_TRUE(marked.insert(name).second) << name << " heads two library entries";
        }
    }
    for (const auto& name : library) EXPECT_TRUE(marked.count(name)) << name << " has no library entry";

    // The topics of the built-ins name each library form once, on their
    // "*Library additions* (...): A, B." lines.
    std::set<std::string> pointed;
    for (const auto& line : testing::manual_lines()) {
        if (!starts_with(line, LibraryAdditionsMark)) continue;
        // Keeps the names after "): " and drops a final period, so "*Library additions* (lists):
        // FOO, BAR." yields "FOO, BAR".
        std::string names = line.substr(line.find("): ") + 3);
        if (!names.empty() && names.back() == '.') names.pop_back();
        std::istringstream list(names);
        // std::ws skips the space after each comma before getline reads up to the next comma.
        for (std::string name; std::getline(list >> std::ws, name, ',');) {
            EXPECT_TRUE(library.count(name)) << name << " is named as a library addition but is no form of it";
            EXPECT_TRUE(pointed.insert(name).second) << name << " is named as a library addition twice";
        }
    }
    for (const auto& name : library) EXPECT_TRUE(pointed.count(name)) << name << " is named under no topic";
}

}  // namespace
}  // namespace korva
