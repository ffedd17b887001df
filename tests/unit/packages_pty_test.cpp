// The current package in the prompts, and the continuable name-conflict
// errors answered from a break loop on a real terminal.
#include <gtest/gtest.h>

#include "pty_session.h"

namespace korva {
namespace {

using testing::PtySession;
using testing::visible;

// Each line is sent once the answer before it is seen, so that every answer
// can be checked on its own.
class PackagesPty : public ::testing::Test {
protected:
    // The last argument is the start-up text the session waits for; each test asserts started()
    // before sending anything.
    PtySession k{KORVA_BINARY, {}, "", "KORVA version 2.1g\r\n> "};

    // mark() is set before sending, so on failure since_mark() shows only this step's output. The
    // carriage return acts as Enter on the terminal.
    void step(const std::string& line, const std::string& answer) {
        k.mark();
        k.send(line + "\r");
        EXPECT_TRUE(k.wait_for(answer)) << "after " << line << ":\n" << visible(k.since_mark());
    }

    // Sends Ctrl-Z to end input, then requires exit status 0 and the terminal settings put back.
    void finish() {
        k.send("\x1a");
        EXPECT_EQ(k.finish(), 0);
        EXPECT_TRUE(k.settings_restored());
    }
};

// Once W is current, its name is a prompt prefix, and the break level follows it as in "W 1>".
TEST_F(PackagesPty, PromptsNameTheCurrentPackageUnlessItIsUser) {
    ASSERT_TRUE(k.started());
    step("(make-package 'w :use '(korva))", "#<Package W>\r\n> ");
    step("(in-package w)", "#<Package W>\r\nW> ");
    step("(setq *breakenable* t)", "T\r\nW> ");
    step("undefined-thing",
         "error: unbound variable - UNDEFINED-THING\r\nif continued: try evaluating symbol again\r\nW 1> ");
    step("(setq undefined-thing 5)", "5\r\nW 1> ");
    // Continuing evaluates the symbol again, now bound to 5, and returns to the W prompt.
    step("(continue)", "[ continue from break loop ]\r\n5\r\nW> ");
    // Back in USER, the prompt is bare.
    step("(in-package \"USER\")", "#<Package USER>\r\n> ");
    finish();
}

TEST_F(PackagesPty, ImportConflictIsRetriedWhenContinued) {
    ASSERT_TRUE(k.started());
    step("(setq *breakenable* t)", "T\r\n> ");
    step("(make-package 'p3)", "#<Package P3>\r\n> ");
    step("(intern \"X1\")", "X1\r\n:INTERNAL\r\n> ");
    const std::string report =
        "Name conflict importing P3::X1 into #<Package USER>\r\nerror: name conflict\r\n"
        "if continued: try importing again\r\n1> ";
    // Importing P3::X1 clashes with the X1 just interned in USER.
    step("(import (intern \"X1\" 'p3))", report);
    // Continued unchanged: the same conflict again, at a fresh level 1.
    step("(continue)", "[ continue from break loop ]\r\n" + report);
    // Removing USER's X1 inside the break loop lets the retried import succeed, returning T at top
    // level.
    step("(unintern 'x1)", "T\r\n1> ");
    step("(continue)", "[ continue from break loop ]\r\nT\r\n> ");
    // X1 now reads as P3's symbol, so the import took place.
    step("(symbol-package 'x1)", "#<Package P3>\r\n> ");
    finish();
}

TEST_F(PackagesPty, ExportAndUseConflictsAreRecheckedUntilResolved) {
    ASSERT_TRUE(k.started());
    step("(setq *breakenable* t)", "T\r\n> ");
    step("(make-package 'p3)", "#<Package P3>\r\n> ");
    step("(make-package 'p4 :use '(p3))", "#<Package P4>\r\n> ");
    step("(intern \"X\" 'p4)", "P4::X\r\n:INTERNAL\r\n> ");
    const std::string export_report =
        "Name conflict with P4::X in #<Package P4>\r\n  when exporting P3::X from #<Package P3>\r\n"
        "error: name conflicts\r\nif continued: recheck for conflicts\r\n1> ";
    // P4 uses P3, so exporting P3's X would make it inherited in P4, where P4's own X is already
    // present.
    step("(export (intern \"X\" 'p3) 'p3)", export_report);
    step("(continue)", "[ continue from break loop ]\r\n" + export_report);
    step("(unintern (find-symbol \"X\" 'p4) 'p4)", "T\r\n1> ");
    step("(continue)", "[ continue from break loop ]\r\nT\r\n> ");
    step("(find-symbol \"X\" 'p4)", "P3:X\r\n:INHERITED\r\n> ");

    step("(make-package 'p5)", "#<Package P5>\r\n> ");
    step("(export (intern \"CAR\" 'p5) 'p5)", "T\r\n> ");
    // Using P5 would bring P5:CAR in beside the inherited CAR; shadowing CAR in USER removes the
    // clash.
    step("(use-package 'p5)",
         "Name conflict of P5:CAR and CAR\r\n  when using #<Package P5> in #<Package USER>\r\n"
         "error: name conflicts\r\nif continued: recheck for conflicts\r\n1> ");
    step("(shadow 'car)", "T\r\n1> ");
    step("(continue)", "[ continue from break loop ]\r\nT\r\n> ");
    // P5 goes to the front of the use list.
    step("(package-use-list \"USER\")", "(#<Package P5> #<Package KORVA>)\r\n> ");

    // Uninterning the shadowing CAR would expose two different inherited
    // CARs: not continuable.
    step("(unintern 'car)",
         "Name conflict of KORVA:CAR and P5:CAR\r\n  when uninterning CAR from #<Package USER>\r\n"
         "error: name conflict\r\n1> ");
    step("(continue)", "error: this error can't be continued\r\n1> ");
    // top-level leaves the break loop; the shadowing CAR stays present in USER.
    step("(top-level)", "[ back to top level ]\r\n> ");
    step("(find-symbol \"CAR\")", "CAR\r\n:INTERNAL\r\n> ");
    finish();
}

}  // namespace
}  // namespace korva
