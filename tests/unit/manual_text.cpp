/*
 * Reads the manual's Markdown into lines and pulls structured data out of them for the tests.
 * Lines opening with "- `(" become reference entries, holding their call forms, the upper-cased
 * names in those forms and the text after the dash. Fenced blocks, steered by the file and session
 * HTML comments before them, become example sessions and the files those sessions need, and image
 * links become picture names. dialogue_inputs splits a session's text back into prompts and typed
 * lines, using FormScanner to join lines until a form's parentheses close. Every function works
 * only on the vector from manual_lines and shares no other state.
 */
#include "manual_text.h"

#include <cctype>
#include <fstream>
#include <map>
#include <regex>

namespace korva::testing {

namespace {

const std::string EntryDash = " \xE2\x80\x94 ";  // " — " between the call forms and the description

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The name in a call form: what follows "(" up to a space or ")".
std::string name_of(const std::string& call) {
    // For "(car x)" end is 4, giving "CAR"; when neither a space nor ')' follows, the rest of the
    // text is taken.
    size_t end = call.find_first_of(" )", 1);
    return upper(call.substr(1, end == std::string::npos ? std::string::npos : end - 1));
}

// Reads the `(...)` code spans that open an entry line, separated by ", ".
// Returns the position after the last one, or npos when the line is no entry.
size_t read_calls(const std::string& line, std::vector<std::string>& calls) {
    // Each span opens with "`("; after ", `" only two characters are skipped, leaving at on the
    // next backtick. "- `(a)`, `(b x)` — T" yields "(a)" and "(b x)" and returns the position of
    // the dash.
    size_t at = 2;  // after "- "
    for (;;) {
        if (line.compare(at, 2, "`(") != 0) return calls.empty() ? std::string::npos : at;
        size_t close = line.find('`', at + 1);
        // An unclosed span makes the line no entry, though spans already read stay in calls.
        if (close == std::string::npos) return std::string::npos;
        calls.push_back(line.substr(at + 1, close - at - 1));
        at = close + 1;
        if (line.compare(at, 3, ", `") == 0) at += 2;
    }
}

// A bare closing fence also yields "", so callers never mistake it for an opening fence.
std::string fence_tag(const std::string& line) { return line.compare(0, 3, "```") == 0 ? line.substr(3) : ""; }

// The NAME of an HTML comment line <!-- key: NAME -->, or "" when the line
// is not that comment.
std::string comment_value(const std::string& line, const std::string& key) {
    std::string open = "<!-- " + key + ": ";
    if (line.compare(0, open.size(), open) != 0) return "";
    size_t close = line.find(" -->", open.size());
    return close == std::string::npos ? "" : line.substr(open.size(), close - open.size());
}

// Follows the nesting of parentheses through the text of a form, line after
// line, so that the end of a form written over several lines is known.
class FormScanner {
public:
    // State persists across calls, so a string or |...| left open at a line's end continues into
    // the next line. Inside a string, a backslash skips the next character, and a ';' outside one
    // ends the line as a comment.
    void scan(const std::string& line) {
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (in_string_) {
                if (c == '\\') ++i;
                else if (c == '"') in_string_ = false;
            } else if (in_bars_) {
                if (c == '|') in_bars_ = false;
            } else if (c == ';') {
                return;
            } else if (c == '"') {
                in_string_ = true;
            } else if (c == '|') {
                in_bars_ = true;
            } else if (c == '\\' || (c == '#' && i + 1 < line.size() && line[i + 1] == '\\')) {
                // In "#\(" both the backslash and the '(' are skipped, so that parenthesis is not
                // counted.
                i += c == '#' ? 2 : 1;  // a character taken literally
            } else if (c == '(') {
                ++depth_;
            } else if (c == ')') {
                --depth_;
            }
        }
    }
    // A negative depth also counts as complete, so a surplus ')' still ends the form.
    bool complete() const { return depth_ <= 0 && !in_string_ && !in_bars_; }

private:
    int depth_ = 0;
    bool in_string_ = false, in_bars_ = false;
};

}  // namespace

std::vector<std::string> manual_lines() {
    std::vector<std::string> lines;
    std::ifstream in(MANUAL_FILE);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<ManualEntry> manual_entries(const std::vector<std::string>& lines) {
    std::vector<ManualEntry> entries;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.compare(0, 4, "- `(") != 0) continue;
        ManualEntry entry;
        // Entry lines are numbered from 1.
        entry.line = static_cast<int>(i + 1);
        size_t at = read_calls(line, entry.calls);
        for (const auto& call : entry.calls) entry.names.push_back(name_of(call));
        // The description stays empty when the call forms are not followed by the dash; the
        // word-count test then reports it.
        if (at != std::string::npos && line.compare(at, EntryDash.size(), EntryDash) == 0)
            entry.description = line.substr(at + EntryDash.size());
        entries.push_back(entry);
    }
    return entries;
}

std::string call_form_fault(const std::string& call) {
    if (call.size() < 3 || call.front() != '(' || call.back() != ')') return "not a list";
    // A space or ')' right after '(' means the form has no name.
    if (call[1] == ' ' || call[1] == ')') return "no name";
    int parens = 0, brackets = 0;
    for (char c : call) {
        parens += c == '(' ? 1 : c == ')' ? -1 : 0;
        brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
        // Fails as soon as a closer comes before its opener, even if the totals would balance.
        if (parens < 0 || brackets < 0) return "unbalanced";
    }
    return parens == 0 && brackets == 0 ? "" : "unbalanced";
}

std::string prompt_of(const std::string& line) {
    // The returned prompt includes its trailing space, so its size marks where the typed input
    // begins.
    static const std::regex prompt("^([A-Z][-A-Z0-9]*( [0-9]+)?|[0-9]+)?> ");
    std::smatch match;
    return std::regex_search(line, match, prompt) ? match.str(0) : "";
}

std::vector<ManualSession> manual_sessions(const std::vector<std::string>& lines) {
    std::vector<ManualSession> sessions;
    std::map<std::string, size_t> named;  // session name -> index in sessions
    std::vector<std::pair<std::string, std::string>> files;
    std::string file, session;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Both comments apply to the next fenced block only, since both are cleared after any
        // block is read.
        if (std::string value = comment_value(line, "file"); !value.empty()) file = value;
        if (std::string value = comment_value(line, "session"); !value.empty()) session = value;
        std::string tag = fence_tag(line);
        if (tag.empty()) continue;
        // A fenced block: its lines up to the closing fence.
        std::string text;
        size_t first = i + 1;
        // The loop stops on the closing fence, and the outer ++i then steps past it; a fence must
        // be exactly "```" to close.
        for (++i; i < lines.size() && lines[i] != "```"; ++i) text += lines[i] + "\n";
        if (!file.empty()) {
            files.emplace_back(file, text);
        } else if (tag == "lisp" && first < lines.size() && !prompt_of(lines[first]).empty()) {
            // An unnamed block always starts a new session; a named block joins the session first
            // created under its name, which keeps the line of its first block.
            auto found = session.empty() ? named.end() : named.find(session);
            size_t index = found == named.end() ? sessions.size() : found->second;
            if (index == sessions.size()) {
                sessions.push_back(ManualSession{static_cast<int>(first), {}, ""});
                if (!session.empty()) named[session] = index;
            }
            ManualSession& s = sessions[index];
            // File blocks collected since the last session go to this session, and clearing them
            // gives each file to only one session.
            s.files.insert(s.files.end(), files.begin(), files.end());
            files.clear();
            s.dialogue += text;
        }
        file.clear();
        session.clear();
    }
    return sessions;
}

std::vector<std::pair<std::string, std::string>> manual_files(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string name = comment_value(lines[i], "file");
        // Unlike manual_sessions, the opening fence must be on the line right after the comment; i
        // += 2 skips both.
        if (name.empty() || fence_tag(lines[i + 1]).empty()) continue;
        std::string text;
        for (i += 2; i < lines.size() && lines[i] != "```"; ++i) text += lines[i] + "\n";
        files.emplace_back(name, text);
    }
    return files;
}

std::vector<std::string> manual_pictures(const std::vector<std::string>& lines) {
    // Group 1 is the link target, so "![Tree](tree.png)" gives "tree.png"; several links on one
    // line are all taken.
    static const std::regex picture("!\\[[^\\]]*\\]\\(([^)]+\\.png)\\)");
    std::vector<std::string> names;
    for (const auto& line : lines)
        for (std::sregex_iterator m(line.begin(), line.end(), picture), end; m != end; ++m) names.push_back((*m)[1]);
    return names;
}

std::vector<DialogueInput> dialogue_inputs(const std::string& dialogue) {
    std::vector<DialogueInput> inputs;
    std::vector<std::string> lines;
    size_t start = 0;
    // Only text ended by '\n' becomes a line; dialogues built by manual_sessions always end with
    // one.
    for (size_t end; (end = dialogue.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(dialogue.substr(start, end - start));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string prompt = prompt_of(lines[i]);
        // Lines without a prompt are printed output and are skipped.
        if (prompt.empty()) continue;
        DialogueInput input{prompt, {lines[i].substr(prompt.size())}};
        FormScanner form;
        form.scan(input.lines.back());
        // "> (defun f (x)" followed by "  (* x x))" becomes one input of two lines; a form that
        // never closes takes the rest of the dialogue.
        while (!form.complete() && i + 1 < lines.size()) {
            input.lines.push_back(lines[++i]);
            form.scan(input.lines.back());
        }
        inputs.push_back(input);
    }
    return inputs;
}

}  // namespace korva::testing
