// The ProtectStack: addresses of native CellRef variables that the collector
// treats as roots. Entries are pushed by RAII guards, which restore the stack
// pointer on scope exit, on normal returns and during unwinding alike.
#pragma once

#include <cstddef>

#include "heap/cell.h"

namespace korva {

struct ProtectStackState {
    CellRef** base = nullptr;
    CellRef** top = nullptr;  // next free entry
    CellRef** limit = nullptr;      // where pushes stop: the reserve is kept back
    CellRef** reserve_end = nullptr;  // the real end; the reserve serves the overflow report
};

// Entries kept back so that reporting an overflow can itself protect values.
constexpr size_t StackReserveEntries = 4096;

// Sized so that the native stack, not this one, bounds recursion.
constexpr size_t ProtectStackEntries = size_t{1} << 25;

extern ProtectStackState protect_stack;

void reserve_protect_stack(size_t entries);
void reset_protect_stack();
// Keeps the reserve back again (every context frame's restore does this).
inline void restore_protect_limit() { protect_stack.limit = protect_stack.reserve_end - StackReserveEntries; }
[[noreturn]] void protect_stack_overflow();

inline void protect(CellRef* variable) {
    if (protect_stack.top == protect_stack.limit) protect_stack_overflow();
    *protect_stack.top++ = variable;
}

// Protects existing variables for the guard's lifetime.
class ProtectGuard {
public:
    template <typename... Refs>
    explicit ProtectGuard(Refs&... refs) : saved_(protect_stack.top) {
        (protect(&refs), ...);
    }
    ~ProtectGuard() { protect_stack.top = saved_; }
    ProtectGuard(const ProtectGuard&) = delete;
    ProtectGuard& operator=(const ProtectGuard&) = delete;

private:
    CellRef** saved_;
};

// Protects an array of CellRefs for the guard's lifetime.
class ProtectedRange {
public:
    ProtectedRange(CellRef* values, size_t count) : saved_(protect_stack.top) {
        for (size_t i = 0; i < count; ++i) protect(&values[i]);
    }
    ~ProtectedRange() { protect_stack.top = saved_; }
    ProtectedRange(const ProtectedRange&) = delete;
    ProtectedRange& operator=(const ProtectedRange&) = delete;

private:
    CellRef** saved_;
};

// A CellRef local that is protected for its whole lifetime.
class Protected {
public:
    explicit Protected(CellRef initial = NIL) : value(initial), saved_(protect_stack.top) { protect(&value); }
    ~Protected() { protect_stack.top = saved_; }
    Protected(const Protected&) = delete;
    Protected& operator=(const Protected&) = delete;
    Protected& operator=(CellRef v) {
        value = v;
        return *this;
    }
    operator CellRef() const { return value; }

    CellRef value;

private:
    CellRef** saved_;
};

}  // namespace korva
