#include "test_support.h"

#include "heap/constructors.h"

namespace korva::testing {

std::string error_message_of(const std::function<void()>& body) {
    ::testing::internal::CaptureStderr();
    {
        // A trap whose tag is not NIL prints the message of the error it takes.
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

}  // namespace korva::testing
