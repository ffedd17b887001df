// Shared by the symbol and package tests: a heap with the UnboundMarker, an
// error catcher for capturing lambdas, and calls of built-ins through a
// hand-built ArgFrame.
#pragma once

#include "core/system_symbols.h"
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
#include "streams/messages.h"
#include "test_support.h"

namespace korva::testing {

inline void make_unbound_marker() {
    CellRef marker = new_symbol("U");
    set_slot(marker, 0, marker);
    set_slot(marker, 1, marker);
    UnboundMarker = marker;
}

class SymbolTest : public HeapTest {
protected:
    void SetUp() override {
        HeapTest::SetUp();
        make_unbound_marker();
    }
};

// The printed error line of body, or "" when it returned normally.
inline std::string error_of(const std::function<void()>& body) { return error_message_of(body); }

// Calls a built-in with the arguments in a fresh ArgFrame, as the evaluator would.
inline CellRef call_builtin(CellRef (*handler)(), std::initializer_list<CellRef> args) {
    std::vector<CellRef> held(args);
    CellRef** saved_protect = protect_stack.top;
    for (CellRef& value : held) protect(&value);
    CellRef* base = open_frame(NIL);
    for (CellRef value : held) push_arg(value);
    close_frame(base, static_cast<int>(held.size()));
    protect_stack.top = saved_protect;
    ArgCursorGuard cursor;
    arg_cursor = frame_args(base);
    args_remaining = static_cast<int>(held.size());
    CellRef result = handler();
    pop_arg_frame();
    return result;
}

// Builds the ArgFrame one argument at a time, so that each freshly made
// argument is on the ArgStack (a root) before the next one is made:
//   Call(lisp_export).arg(make_string_from_text("X")).arg(...).run()
class Call {
public:
    explicit Call(CellRef (*handler)()) : handler_(handler), base_(open_frame(NIL)) {}
    Call& arg(CellRef value) {
        push_arg(value);
        ++count_;
        return *this;
    }
    CellRef run() {
        close_frame(base_, count_);
        ArgCursorGuard cursor;
        arg_cursor = frame_args(base_);
        args_remaining = count_;
        CellRef result = handler_();
        pop_arg_frame();
        return result;
    }

private:
    CellRef (*handler_)();
    CellRef* base_;
    int count_ = 0;
};

// A break loop that records each error and then runs the scripted action
// (the user's doing) and continues, as the CONTINUE command would.
struct ScriptedBreakLoop {
    static inline std::vector<std::string> messages;
    static inline std::vector<std::string> continue_texts;
    static inline std::function<void(int call)> action;

    static CellRef loop(const char*, const std::string* cont, const std::string& message, CellRef, bool continuable) {
        error_output_fresh_line();  // as the break loop's own message would
        messages.push_back(message);
        continue_texts.push_back(cont ? *cont : "");
        if (continuable && action) action(static_cast<int>(messages.size()));
        return NIL;
    }
    // enable_symbol: any symbol whose value is not NIL stands for *BREAKENABLE*.
    static void install(CellRef enable_symbol, std::function<void(int)> scripted) {
        messages.clear();
        continue_texts.clear();
        action = std::move(scripted);
        sym::breakenable = enable_symbol;
        break_loop_function = loop;
    }
    static void uninstall() {
        break_loop_function = nullptr;
        sym::breakenable = NIL;
        action = nullptr;
    }
};

inline std::string text_of(CellRef string) { return std::string(string_text(string), string_length(string)); }

}  // namespace korva::testing
