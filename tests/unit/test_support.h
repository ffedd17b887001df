// A fresh heap for every test, with the stack budget of the test thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/context.h"
#include "core/native_stack.h"
#include "heap/memory.h"

namespace korva::testing {

class HeapTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_stack_reference(size_t{4} << 20);
        initialise_memory();
    }
};

// Runs body inside an error trap and returns the message of the error it
// raised, or "" when it returned normally.
std::string error_message_of(const std::function<void()>& body);

}  // namespace korva::testing
