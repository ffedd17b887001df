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
    CellRef** limit = nullptr;
    // The limit outside an overflow report; the report itself protects a
    // few variables and may use the reserve beyond it.
    CellRef** normal_limit = nullptr;
};

// Sized so that the native stack, not this one, bounds recursion.
constexpr size_t ProtectStackEntries = size_t{1} << 24;
constexpr size_t ProtectStackReserve = 4096;

extern ProtectStackState protect_stack;

void reserve_protect_stack(size_t entries);
void reset_protect_stack();
[[noreturn]] void protect_stack_overflow();
// Withdraws the reserve once an exit has brought the stack below the limit.
inline void restore_protect_limit() {
    if (protect_stack.top < protect_stack.normal_limit) protect_stack.limit = protect_stack.normal_limit;
}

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
