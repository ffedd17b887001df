// Shared by the symbol and package tests: a heap with the UnboundMarker, an
// error catcher for capturing lambdas, and calls of built-ins through a
// hand-built ArgFrame.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/arg_stack.h"
#include "core/context.h"
#include "core/protect_stack.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "heap/vector_space.h"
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
inline std::string error_of(const std::function<void()>& body) {
    ::testing::internal::CaptureStderr();
    {
        ContextFrame trap(ErrorTrap, make_integer(1));
        try {
            body();
        } catch (const Unwind& u) {
            if (!trap.resumes(u)) throw;
        }
    }
    std::string text = ::testing::internal::GetCapturedStderr();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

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

inline std::string text_of(CellRef string) { return std::string(string_text(string), string_length(string)); }

}  // namespace korva::testing
