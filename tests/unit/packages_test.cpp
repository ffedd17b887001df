/*
 * Exercises the package system: the initial KORVA, KEYWORD and USER packages, lookup with
 * find_symbol and its found-codes, and the Lisp builtins that make, rename, delete, use, import,
 * export, shadow and unintern. Most checks call builtins through call_builtin or the Call builder.
 * They read the results from package slots, PackageList or MultipleValues. With no break loop
 * installed, a name conflict's report is captured by error_of. ScriptedBreakLoop::install instead
 * runs a callback on each entry, numbered from 1, and the conflicting operation is retried when
 * the loop continues. Packages used inside capture-free error_of lambdas are held in static
 * variables registered with protect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system_symbols.h"
#include "heap/collector.h"
#include "symbols/initial_packages.h"
#include "symbols/package.h"
#include "symbols/package_builtins.h"
#include "symbols/package_operations.h"
#include "symbols/package_registry.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"
#include "symbols/variables.h"
#include "symbols_test_support.h"

namespace korva {
namespace {

using testing::Call;
using testing::call_builtin;
using testing::error_of;
using testing::ScriptedBreakLoop;
using testing::text_of;

// The initial packages as start-up leaves them: T and CAR external in KORVA,
// USER current.
class PackageTest : public testing::SymbolTest {
protected:
    // Packages come first, because intern_system_symbol places symbols in KORVA. Setting the value
    // of *PACKAGE* to USER makes USER the current package.
    void SetUp() override {
        SymbolTest::SetUp();
        create_initial_packages();
        sym::t = intern_system_symbol("T");
        define_constant(sym::t, sym::t);
        intern_system_symbol("CAR");
        set_slot(PackageSymbol, SymbolValueSlot, UserPackage);
    }
    // Clears the globals that the next SetUp recreates, and removes any scripted break loop so
    // conflicts in later tests go back to plain error reports.
    void TearDown() override {
        ScriptedBreakLoop::uninstall();
        sym::t = NIL;
        KorvaPackage = KeywordPackage = UserPackage = PackageSymbol = NIL;
    }
};

CellRef str(std::string_view text) { return make_string_from_text(text); }

// The symbol of that name accessible in the package (which must exist).
CellRef accessible(std::string_view name, std::string_view package) {
    return find_symbol(name, find_package_by_name(package)).symbol;
}
// The found-code half of the same lookup: internal, external, inherited or not found.
LookupCode code_of(std::string_view name, std::string_view package) {
    return find_symbol(name, find_package_by_name(package)).code;
}

// Collects each element's text and stops at the first tail that is not a cons.
std::vector<std::string> texts_of(CellRef list) {
    std::vector<std::string> out;
    for (; consp(list); list = cdr(list)) out.push_back(text_of(car(list)));
    return out;
}

// Goes through the MAKE-PACKAGE builtin, so the builtin's checks apply; the name string is
// protected across the call.
CellRef make_package(std::string_view name) {
    Protected n(str(name));
    return call_builtin(lisp_make_package, {n});
}

// Each search restarts one character after the last match, so overlapping matches count: "aaa"
// holds "aa" twice.
int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// package_names lists the primary name first, then the nicknames.
TEST_F(PackageTest, InitialPackages) {
    EXPECT_EQ(texts_of(package_names(KorvaPackage)), (std::vector<std::string>{"KORVA", "CL", "COMMON-LISP", "LISP"}));
    EXPECT_EQ(texts_of(package_names(UserPackage)), (std::vector<std::string>{"USER", "CL-USER", "COMMON-LISP-USER"}));
    EXPECT_EQ(texts_of(package_names(KeywordPackage)), (std::vector<std::string>{"KEYWORD"}));
    // Newest first on the package list, oldest first from LIST-ALL-PACKAGES.
    EXPECT_EQ(car(PackageList), UserPackage);
    EXPECT_EQ(car(cdr(PackageList)), KeywordPackage);
    EXPECT_EQ(car(cdr(cdr(PackageList))), KorvaPackage);
    EXPECT_EQ(cdr(cdr(cdr(PackageList))), NIL);
    // LIST-ALL-PACKAGES gives the same three packages in reverse order of PackageList.
    CellRef all = call_builtin(lisp_list_all_packages, {});
    EXPECT_EQ(car(all), KorvaPackage);
    EXPECT_EQ(car(cdr(all)), KeywordPackage);
    EXPECT_EQ(car(cdr(cdr(all))), UserPackage);
    // The result is a separate list, not PackageList itself.
    EXPECT_NE(all, PackageList);

    // KEYWORD uses one table as both its internal and its external table; KORVA has two separate
    // tables.
    EXPECT_EQ(slot(KeywordPackage, PackageInternalSlot), slot(KeywordPackage, PackageExternalSlot));
    EXPECT_NE(slot(KorvaPackage, PackageInternalSlot), slot(KorvaPackage, PackageExternalSlot));
    // USER uses only KORVA, and KORVA's used-by list begins with USER.
    EXPECT_EQ(cdr(slot(UserPackage, PackageUseSlot)), NIL);
    EXPECT_EQ(car(slot(UserPackage, PackageUseSlot)), KorvaPackage);
    EXPECT_EQ(car(slot(KorvaPackage, PackageUsedBySlot)), UserPackage);

    // *PACKAGE* is a special variable, external in KORVA.
    EXPECT_EQ(symbol_home(PackageSymbol), KorvaPackage);
    EXPECT_EQ(symbol_flags(PackageSymbol), SpecialFlags);
    EXPECT_EQ(find_symbol("*PACKAGE*", KorvaPackage).code, FoundExternal);
    EXPECT_EQ(find_symbol("*PACKAGE*", KorvaPackage).symbol, PackageSymbol);
    // NIL is external in KORVA, so USER reaches it only by inheritance.
    EXPECT_EQ(symbol_home(NIL), KorvaPackage);
    EXPECT_EQ(find_symbol("NIL", KorvaPackage).code, FoundExternal);
    EXPECT_EQ(find_symbol("NIL", UserPackage).code, FoundInherited);

    // Every name and nickname finds the same package. Lookup is exact, so a prefix such as CL-
    // finds nothing.
    for (const char* name : {"KORVA", "LISP", "COMMON-LISP", "CL"}) EXPECT_EQ(find_package_by_name(name), KorvaPackage);
    for (const char* name : {"USER", "CL-USER", "COMMON-LISP-USER"}) EXPECT_EQ(find_package_by_name(name), UserPackage);
    EXPECT_EQ(find_package_by_name("user"), NIL);  // no case folding
    EXPECT_EQ(find_package_by_name("CL-"), NIL);
}

// After the four globals are cleared, find_initial_packages recovers all of them, *PACKAGE*
// included, from the registry.
TEST_F(PackageTest, InitialPackagesAreFoundAgainByName) {
    CellRef korva = KorvaPackage, keyword = KeywordPackage, user = UserPackage, package_symbol = PackageSymbol;
    KorvaPackage = KeywordPackage = UserPackage = PackageSymbol = NIL;
    find_initial_packages();
    EXPECT_EQ(KorvaPackage, korva);
    EXPECT_EQ(KeywordPackage, keyword);
    EXPECT_EQ(UserPackage, user);
    EXPECT_EQ(PackageSymbol, package_symbol);
}

// KORVA is made current first; the symbol still gets KORVA as its home and is external there, and
// a second call returns the same symbol.
TEST_F(PackageTest, SystemSymbolsAreKorvaExternalsAndKeywords) {
    set_slot(PackageSymbol, SymbolValueSlot, KorvaPackage);
    Protected s(intern_system_symbol("SETQ"));
    EXPECT_EQ(symbol_home(s), KorvaPackage);
    EXPECT_EQ(find_symbol("SETQ", KorvaPackage).code, FoundExternal);
    EXPECT_EQ(intern_system_symbol("SETQ"), s.value);
    // A leading colon sends the name to KEYWORD, stored without the colon.
    Protected k(intern_system_symbol(":TEST"));
    EXPECT_EQ(symbol_name_view(k), "TEST");
    EXPECT_EQ(symbol_home(k), KeywordPackage);
    EXPECT_EQ(keyword_named("TEST"), k.value);
    // Internal KORVA symbols interned with intern_symbol stay internal.
    Protected x(intern_symbol("X", KorvaPackage));
    // X is only present in KORVA, and USER sees only KORVA's externals, so USER cannot find X.
    EXPECT_EQ(find_symbol("X", KorvaPackage).code, FoundInternal);
    EXPECT_EQ(find_symbol("X", UserPackage).code, NotFound);
}

TEST_F(PackageTest, LookupOrderAndCodes) {
    Protected foo(intern_symbol("FOO", UserPackage));
    EXPECT_EQ(symbol_home(foo), UserPackage);
    EXPECT_EQ(code_of("FOO", "USER"), FoundInternal);
    // Interning a name that is already present returns the same symbol.
    EXPECT_EQ(intern_symbol("FOO", UserPackage), foo.value);
    EXPECT_EQ(code_of("CAR", "KORVA"), FoundExternal);
    EXPECT_EQ(code_of("CAR", "USER"), FoundInherited);
    EXPECT_EQ(accessible("CAR", "USER"), accessible("CAR", "KORVA"));
    EXPECT_EQ(code_of("NOTHING", "USER"), NotFound);
    EXPECT_EQ(find_symbol("NOTHING", UserPackage).symbol, NIL);
    EXPECT_EQ(code_of("car", "KORVA"), NotFound);  // case-sensitive
    EXPECT_EQ(intern_symbol("FOO", NIL), NIL);     // not a package

    // Internal before external before inherited.
    Protected own_car(create_symbol("CAR", UserPackage, true));
    // With its last argument true, create_symbol makes USER's own CAR external there, and it hides
    // the inherited KORVA CAR.
    EXPECT_EQ(code_of("CAR", "USER"), FoundExternal);
    EXPECT_EQ(accessible("CAR", "USER"), own_car.value);
    Protected a(make_package("A")), b(make_package("B")), c(make_package("C"));
    Protected xa(intern_external("X", a));
    EXPECT_EQ(symbol_home(xa), a.value);
    // pkg_use(a, b) makes b use a, so b inherits a's externals and the used package comes first.
    pkg_use(a, b);
    pkg_use(b, c);
    EXPECT_EQ(find_symbol("X", b).code, FoundInherited);
    EXPECT_EQ(find_symbol("X", b).symbol, xa.value);
    EXPECT_EQ(find_symbol("X", c).code, NotFound);  // not transitive
    // Several used packages: in use-list order, the latest use first.
    Protected d(make_package("D"));
    Protected xd(intern_external("X", d));
    Protected e(make_package("E"));
    // E first uses A; using D next would give E a second, different inherited X.
    pkg_use(a, e);
    EXPECT_EQ(find_symbol("X", e).symbol, xa.value);
    // The callback shadows X in E, so the retried use succeeds and E's own X hides both inherited
    // ones; stderr is captured to keep the report out of the test output.
    ScriptedBreakLoop::install(sym::t, [&](int) { pkg_shadow("X", e); });
    ::testing::internal::CaptureStderr();
    pkg_use(d, e);  // conflict resolved by shadowing in the break loop
    ::testing::internal::GetCapturedStderr();
    // D is pushed onto the front of E's use list.
    EXPECT_EQ(car(slot(e, PackageUseSlot)), d.value);
    EXPECT_EQ(find_symbol("X", e).code, FoundInternal);
}

TEST_F(PackageTest, FindSymbolBuiltin) {
    struct Case {
        const char* name;
        const char* package;  // nullptr: the current package
        const char* symbol;   // nullptr: NIL
        const char* how;
    };
    intern_symbol("MINE", UserPackage);
    const Case cases[] = {
        {"CAR", nullptr, "CAR", "INHERITED"}, {"CAR", "KORVA", "CAR", "EXTERNAL"},
        {"MINE", "USER", "MINE", "INTERNAL"}, {"NOTHING", nullptr, nullptr, nullptr},
        {"MINE", "KORVA", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Protected name(str(c.name));
        Protected package(c.package ? str(c.package) : NIL);
        // A case with no package calls with the name alone, so the current package, USER, is
        // searched.
        CellRef result =
            c.package ? call_builtin(lisp_find_symbol, {name, package}) : call_builtin(lisp_find_symbol, {name});
        // FIND-SYMBOL sets two values, and the first one is also the call's result.
        ASSERT_EQ(MultipleValues.count, 2) << c.name;
        EXPECT_EQ(MultipleValues.values[0], result);
        if (c.symbol) {
            EXPECT_EQ(symbol_name_view(result), c.symbol);
            // The second value is the keyword named by how; for example, CAR seen from USER gives
            // :INHERITED.
            EXPECT_EQ(MultipleValues.values[1], keyword_named(c.how)) << c.name;
        } else {
            EXPECT_EQ(result, NIL);
            EXPECT_EQ(MultipleValues.values[1], NIL);
        }
    }
    // A symbol is rejected as the name argument.
    EXPECT_EQ(error_of([] { call_builtin(lisp_find_symbol, {accessible("CAR", "USER")}); }),
              "error: bad argument type - CAR");
    // The package argument is looked up by name, and an unknown name is an error rather than NIL.
    EXPECT_EQ(error_of([] { Call(lisp_find_symbol).arg(str("CAR")).arg(str("NOSUCH")).run(); }),
              "error: package not found - \"NOSUCH\"");
    EXPECT_EQ(error_of([] { call_builtin(lisp_find_symbol, {}); }), "error: too few arguments");
    EXPECT_EQ(error_of([] { Call(lisp_find_symbol).arg(str("CAR")).arg(str("USER")).arg(NIL).run(); }),
              "error: too many arguments");
}

TEST_F(PackageTest, Keywords) {
    Protected foo(intern_system_symbol(":FOO"));
    // A keyword's value is the keyword itself, and it is flagged constant, so assigning to it
    // fails.
    EXPECT_EQ(global_value(foo), foo.value);
    EXPECT_EQ(symbol_flags(foo), ConstantFlags);
    EXPECT_EQ(symbol_home(foo), KeywordPackage);
    EXPECT_EQ(find_symbol("FOO", KeywordPackage).code, FoundExternal);
    EXPECT_EQ(error_of([] { set_value(keyword_named("FOO"), make_integer(1)); }),
              "error: can't assign/bind to constant - :FOO");
    // Even an internal creation gives an external constant in the one table.
    Protected bar(create_symbol("BAR", KeywordPackage, false));
    EXPECT_EQ(global_value(bar), bar.value);
    EXPECT_EQ(find_symbol("BAR", KeywordPackage).code, FoundExternal);

    // Import, export, unexport, shadow and use do nothing for KEYWORD.
    Protected keyword_name(str("KEYWORD"));
    Protected car_symbol(accessible("CAR", "USER"));
    Protected x(new_symbol("X"));
    // Each call returns T but changes nothing in KEYWORD, as the NotFound and NIL checks below
    // confirm.
    EXPECT_EQ(call_builtin(lisp_import, {x, keyword_name}), sym::t);
    EXPECT_EQ(call_builtin(lisp_export, {car_symbol, keyword_name}), sym::t);
    EXPECT_EQ(call_builtin(lisp_unexport, {car_symbol, keyword_name}), sym::t);
    EXPECT_EQ(call_builtin(lisp_unexport, {foo, keyword_name}), sym::t);
    EXPECT_EQ(call_builtin(lisp_shadow, {str("ZZZ"), keyword_name}), sym::t);
    EXPECT_EQ(call_builtin(lisp_shadowing_import, {x, keyword_name}), sym::t);
    EXPECT_EQ(call_builtin(lisp_use_package, {str("KORVA"), keyword_name}), sym::t);
    EXPECT_EQ(find_symbol("X", KeywordPackage).code, NotFound);
    EXPECT_EQ(find_symbol("CAR", KeywordPackage).code, NotFound);
    EXPECT_EQ(find_symbol("ZZZ", KeywordPackage).code, NotFound);
    EXPECT_EQ(find_symbol("FOO", KeywordPackage).code, FoundExternal);
    EXPECT_EQ(slot(KeywordPackage, PackageUseSlot), NIL);
    EXPECT_EQ(slot(KeywordPackage, PackageShadowingSlot), NIL);
    // Using KEYWORD from USER is ignored too; USER's use list still holds only KORVA.
    call_builtin(lisp_use_package, {keyword_name});
    EXPECT_EQ(cdr(slot(UserPackage, PackageUseSlot)), NIL);

    // One ARRAY for both tables.
    Protected flag_nil(NIL);
    // Without a flag, PACKAGE-OBARRAY gives the external table and with NIL the internal one; for
    // KEYWORD both calls return the same array.
    EXPECT_EQ(call_builtin(lisp_package_obarray, {keyword_name, flag_nil}),
              call_builtin(lisp_package_obarray, {keyword_name}));
    Protected korva_name(str("KORVA"));
    EXPECT_EQ(call_builtin(lisp_package_obarray, {korva_name}), slot(KorvaPackage, PackageExternalSlot));
    EXPECT_EQ(call_builtin(lisp_package_obarray, {korva_name, flag_nil}), slot(KorvaPackage, PackageInternalSlot));
}

TEST_F(PackageTest, MakePackage) {
    Protected p1(make_package("P1"));
    EXPECT_EQ(slot(p1, PackageUseSlot), NIL);  // uses nothing unless told
    // P1 does not use KORVA, so interning CAR there makes a new symbol.
    Protected p1_car(intern_symbol("CAR", p1));
    EXPECT_NE(p1_car.value, accessible("CAR", "KORVA"));
    EXPECT_EQ(texts_of(package_names(p1)), std::vector<std::string>{"P1"});

    // A symbol can serve as the package name; its name text is used.
    Protected p2(new_symbol("P2"));
    // :nicknames '(a b)
    Protected b_sym(new_symbol("B"));
    Protected a_sym(new_symbol("A"));
    // Built from the tail, so the list reads (A B).
    Protected tail(make_cons(b_sym, NIL));
    Protected ab(make_cons(a_sym, tail));
    Protected nicknames_key(keyword_named("NICKNAMES"));
    CellRef made = call_builtin(lisp_make_package, {p2, nicknames_key, ab});
    Protected p2_package(made);
    EXPECT_EQ(symbol_name_view(p2), "P2");
    // Nicknames are stored in reverse of the given order, so (A B) yields the names P2, B, A.
    EXPECT_EQ(texts_of(package_names(p2_package)), (std::vector<std::string>{"P2", "B", "A"}));
    EXPECT_EQ(texts_of(call_builtin(lisp_package_nicknames, {p2_package})), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(find_package_by_name("A"), p2_package.value);
    // The name is a fresh copy, not the symbol's print name.
    EXPECT_NE(car(package_names(p2_package)), symbol_name(p2));

    Protected use_key(keyword_named("USE"));
    Protected p4_name(str("P4"));
    Protected use_list(make_cons(str("P1"), NIL));
    // :USE links both sides, P4 using P1 and P1 used by P4, and the new package goes to the front
    // of PackageList.
    Protected p4(call_builtin(lisp_make_package, {p4_name, use_key, use_list}));
    EXPECT_EQ(car(slot(p4, PackageUseSlot)), p1.value);
    EXPECT_EQ(car(slot(p1, PackageUsedBySlot)), p4.value);
    EXPECT_EQ(car(PackageList), p4.value);
}

TEST_F(PackageTest, MakePackageErrors) {
    // Static and protected so the capture-free lambdas in the table can reach them.
    static CellRef nicknames_key, use_key;
    nicknames_key = use_key = NIL;
    protect(&nicknames_key), protect(&use_key);
    nicknames_key = keyword_named("NICKNAMES");
    use_key = keyword_named("USE");
    make_package("P1");
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[] { Call(lisp_make_package).arg(make_integer(1)).run(); }, "error: bad argument type - 1"},
        {[] { Call(lisp_make_package).run(); }, "error: too few arguments"},
        {[] { Call(lisp_make_package).arg(str("P1")).run(); }, "error: package already exists - \"P1\""},
        {[] { Call(lisp_make_package).arg(str("Q")).arg(nicknames_key).arg(make_integer(1)).run(); },
         "error: must be a list - 1"},
        {[] { Call(lisp_make_package).arg(str("Q")).arg(nicknames_key).arg(make_cons(make_integer(2), NIL)).run(); },
         "error: not a string or symbol - 2"},
        {[] { Call(lisp_make_package).arg(str("Q")).arg(nicknames_key).arg(make_cons(str("CL"), NIL)).run(); },
         "error: package already exists - \"CL\""},
        {[] { Call(lisp_make_package).arg(str("Q")).arg(use_key).arg(make_integer(5)).run(); },
         "error: must be a list - 5"},
        {[] { Call(lisp_make_package).arg(str("Q")).arg(use_key).arg(make_cons(str("NOSUCH"), NIL)).run(); },
         "error: package not found - \"NOSUCH\""},
        {[] { Call(lisp_make_package).arg(str("Q")).arg(keyword_named("FOO")).arg(NIL).run(); },
         "error: too many arguments"},
        {[] { Call(lisp_make_package).arg(str("Q")).arg(use_key).run(); }, "error: keyword value missing"},
    };
    // Each case runs separately inside error_of, and its message is compared on its own.
    for (const Case& c : cases) EXPECT_EQ(error_of(c.call), c.message);
    // Failed calls made no package, except the one whose :USE failed after creation.
    EXPECT_NE(find_package_by_name("Q"), NIL);
    // The already-exists case gave P1 no extra names.
    CellRef p = find_package_by_name("P1");
    EXPECT_EQ(texts_of(package_names(p)), std::vector<std::string>{"P1"});
}

TEST_F(PackageTest, ExportAndUnexport) {
    Protected foo(intern_symbol("FOO", UserPackage));
    // With no package argument, EXPORT works on the current package, USER; a repeated export
    // changes nothing.
    EXPECT_EQ(call_builtin(lisp_export, {foo}), sym::t);
    EXPECT_EQ(code_of("FOO", "USER"), FoundExternal);
    EXPECT_EQ(call_builtin(lisp_export, {foo}), sym::t);  // again: silent
    EXPECT_EQ(code_of("FOO", "USER"), FoundExternal);
    EXPECT_EQ(call_builtin(lisp_unexport, {foo}), sym::t);
    EXPECT_EQ(code_of("FOO", "USER"), FoundInternal);
    call_builtin(lisp_unexport, {foo});  // not external: nothing
    EXPECT_EQ(code_of("FOO", "USER"), FoundInternal);

    // A list of symbols; an inherited symbol becomes present and external.
    Protected car_symbol(accessible("CAR", "USER"));
    Protected both(make_cons(foo, NIL));
    both = make_cons(car_symbol, both);
    // CAR is only inherited in USER, so exporting it makes it present and external while its home
    // stays KORVA.
    call_builtin(lisp_export, {both});
    EXPECT_EQ(code_of("FOO", "USER"), FoundExternal);
    EXPECT_EQ(code_of("CAR", "USER"), FoundExternal);
    EXPECT_EQ(accessible("CAR", "USER"), car_symbol.value);
    EXPECT_EQ(symbol_home(car_symbol), KorvaPackage);

    // NIL is the symbol NIL, not an empty list.
    call_builtin(lisp_export, {NIL, str("KORVA")});
    EXPECT_EQ(code_of("NIL", "KORVA"), FoundExternal);

    // Static and protected so the capture-free lambdas below can reach P1.
    static CellRef p1;
    p1 = NIL;
    protect(&p1);
    p1 = make_package("P1");
    // USER's FOO is not accessible in P1, which uses nothing.
    EXPECT_EQ(error_of([] {
                  call_builtin(lisp_export, {intern_symbol("FOO", UserPackage), p1});
              }),
              "error: symbol not accessible - FOO");
    intern_symbol("FOO", p1);  // a different FOO
    // A different FOO present in P1 does not make USER's FOO accessible there.
    EXPECT_EQ(error_of([] {
                  call_builtin(lisp_export, {intern_symbol("FOO", UserPackage), p1});
              }),
              "error: symbol not accessible - FOO");
    EXPECT_EQ(error_of([] { call_builtin(lisp_export, {make_integer(1)}); }), "error: bad argument type - 1");
    EXPECT_EQ(error_of([] {
                  call_builtin(lisp_export, {NIL, str("NOSUCH")});
              }),
              "error: package not found - \"NOSUCH\"");
    EXPECT_EQ(error_of([] { call_builtin(lisp_export, {NIL, str("USER"), NIL}); }), "error: too many arguments");
    // When *PACKAGE* holds a non-package, the default package argument is reported as a bad
    // package.
    set_slot(PackageSymbol, SymbolValueSlot, make_integer(3));
    EXPECT_EQ(error_of([] { call_builtin(lisp_export, {NIL}); }), "error: bad package - 3");
}

TEST_F(PackageTest, ExportConflictIsReportedUntilResolved) {
    static CellRef p3, p4;
    p3 = p4 = NIL;
    protect(&p3), protect(&p4);
    p3 = make_package("P3");
    p4 = make_package("P4");
    // P4 uses P3, so exporting P3's X would put it beside P4's own present X.
    pkg_use(p3, p4);
    Protected x4(intern_symbol("X", p4));
    Protected x3(intern_symbol("X", p3));
    // With no break loop installed, the report is captured and X stays internal in P3.
    std::string output = error_of([] { call_builtin(lisp_export, {intern_symbol("X", p3), p3}); });
    EXPECT_NE(output.find("Name conflict with P4::X in "), std::string::npos) << output;
    EXPECT_NE(output.find("\n  when exporting P3::X from "), std::string::npos) << output;
    EXPECT_NE(output.find("error: name conflicts"), std::string::npos) << output;
    EXPECT_EQ(find_symbol("X", p3).code, FoundInternal);

    // Continued unchanged: reported again; then the user unintern's P4's X.
    ScriptedBreakLoop::install(sym::t, [](int call) {
        // Only the second entry acts, so the conflict is reported twice before the export goes
        // through.
        if (call == 2) pkg_unintern(find_symbol("X", p4).symbol, p4);
    });
    output = error_of([] { call_builtin(lisp_export, {intern_symbol("X", p3), p3}); });
    EXPECT_EQ(count_of(output, "Name conflict with P4::X"), 2) << output;
    // Each entry records the error's message and its continue text.
    EXPECT_EQ(ScriptedBreakLoop::messages, (std::vector<std::string>{"name conflicts", "name conflicts"}));
    EXPECT_EQ(ScriptedBreakLoop::continue_texts[0], "recheck for conflicts");
    EXPECT_EQ(find_symbol("X", p3).code, FoundExternal);
    // P4 now inherits P3's X.
    EXPECT_EQ(find_symbol("X", p4).symbol, x3.value);

    // A shadowing symbol of the same name is no conflict.
    Protected y4(intern_symbol("Y", p4));
    // Y is shadowed in P4 before P3 exports Y, so the export meets no conflict and P4 keeps its
    // own Y.
    pkg_shadow("Y", p4);
    Protected y3(intern_external("Y", p3));
    EXPECT_EQ(find_symbol("Y", p3).code, FoundExternal);
    EXPECT_EQ(find_symbol("Y", p4).symbol, y4.value);
}

TEST_F(PackageTest, ImportAndItsConflict) {
    Protected x(new_symbol("X"));
    call_builtin(lisp_import, {x});
    EXPECT_EQ(code_of("X", "USER"), FoundInternal);
    EXPECT_EQ(accessible("X", "USER"), x.value);
    EXPECT_EQ(symbol_home(x), NIL);  // importing does not rehome
    call_builtin(lisp_import, {x});  // present: nothing more
    // The X bucket of the table in slot 0 still holds one entry, so the second import added no
    // duplicate.
    EXPECT_EQ(cdr(slot(slot(UserPackage, 0), bucket_index("X"))), NIL);
    // Importing an inherited symbol makes it present.
    call_builtin(lisp_import, {accessible("CAR", "USER")});
    EXPECT_EQ(code_of("CAR", "USER"), FoundInternal);

    static CellRef other;
    other = NIL;
    protect(&other);
    other = new_symbol("X");
    // A second, uninterned X would clash with the X now present in USER; it prints as #:X.
    std::string output = error_of([] { call_builtin(lisp_import, {other}); });
    EXPECT_NE(output.find("Name conflict importing #:X into "), std::string::npos) << output;
    EXPECT_NE(output.find("error: name conflict"), std::string::npos) << output;

    // The callback removes the present X, so the retried import succeeds after one break-loop
    // entry.
    ScriptedBreakLoop::install(sym::t, [](int) { pkg_unintern(accessible("X", "USER"), UserPackage); });
    ::testing::internal::CaptureStderr();
    call_builtin(lisp_import, {other});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ScriptedBreakLoop::messages, std::vector<std::string>{"name conflict"});
    EXPECT_EQ(ScriptedBreakLoop::continue_texts[0], "try importing again");
    EXPECT_EQ(accessible("X", "USER"), other);
}

TEST_F(PackageTest, UseConflictAndUnuse) {
    // (make-package 'p5) (export (intern "CAR" 'p5) 'p5) (use-package 'p5 "USER")
    static CellRef p5;
    p5 = NIL;
    protect(&p5);
    p5 = make_package("P5");
    Protected car5(intern_symbol("CAR", p5));
    pkg_export(car5, p5);
    // Using P5 from USER would put P5:CAR beside the CAR inherited from KORVA.
    std::string output = error_of([] { call_builtin(lisp_use_package, {p5, str("USER")}); });
    EXPECT_NE(output.find("Name conflict of P5:CAR and CAR\n  when using "), std::string::npos) << output;
    EXPECT_NE(output.find("error: name conflicts"), std::string::npos) << output;
    // The failed use leaves USER's use list unchanged.
    EXPECT_EQ(cdr(slot(UserPackage, PackageUseSlot)), NIL);

    // Only the second entry shadows CAR, so the conflict is reported twice before the use
    // succeeds.
    ScriptedBreakLoop::install(sym::t, [](int call) {
        if (call == 2) pkg_shadow("CAR", UserPackage);
    });
    output = error_of([] { call_builtin(lisp_use_package, {p5, str("USER")}); });
    EXPECT_EQ(count_of(output, "Name conflict of P5:CAR and CAR"), 2);
    EXPECT_EQ(car(slot(UserPackage, PackageUseSlot)), p5);
    EXPECT_EQ(car(slot(p5, PackageUsedBySlot)), UserPackage);
    // The shadow made a new CAR present in USER.
    EXPECT_EQ(code_of("CAR", "USER"), FoundInternal);
    call_builtin(lisp_use_package, {p5, str("USER")});  // already used: no duplicate
    EXPECT_EQ(car(cdr(slot(UserPackage, PackageUseSlot))), KorvaPackage);
    EXPECT_EQ(cdr(cdr(slot(UserPackage, PackageUseSlot))), NIL);

    // The break loop is removed so the error cases below report directly.
    ScriptedBreakLoop::uninstall();
    EXPECT_EQ(call_builtin(lisp_unuse_package, {p5, str("USER")}), sym::t);
    EXPECT_EQ(car(slot(UserPackage, PackageUseSlot)), KorvaPackage);
    EXPECT_EQ(slot(p5, PackageUsedBySlot), NIL);
    // NIL is treated as a package name and is not found, while an integer is rejected by its type.
    EXPECT_EQ(error_of([] { call_builtin(lisp_use_package, {NIL}); }), "error: package not found - NIL");
    EXPECT_EQ(error_of([] { call_builtin(lisp_use_package, {make_integer(4)}); }), "error: bad argument type - 4");
    EXPECT_EQ(error_of([] { call_builtin(lisp_unuse_package, {make_integer(4)}); }), "error: bad argument type - 4");
    EXPECT_EQ(error_of([] { call_builtin(lisp_unuse_package, {str("NOSUCH")}); }),
              "error: package not found - \"NOSUCH\"");
    call_builtin(lisp_use_package, {UserPackage});  // itself: nothing
    EXPECT_EQ(car(slot(UserPackage, PackageUseSlot)), KorvaPackage);
}

TEST_F(PackageTest, ShadowAndShadowingImport) {
    // SHADOW makes a new CAR present in USER, homed there, which hides KORVA's CAR and goes on the
    // shadowing list.
    call_builtin(lisp_shadow, {str("CAR")});
    Protected own_car(accessible("CAR", "USER"));
    EXPECT_NE(own_car.value, accessible("CAR", "KORVA"));
    EXPECT_EQ(code_of("CAR", "USER"), FoundInternal);
    EXPECT_EQ(symbol_home(own_car), UserPackage);
    Protected shadowing(call_builtin(lisp_package_shadowing_symbols, {str("USER")}));
    EXPECT_EQ(car(shadowing), own_car.value);
    EXPECT_NE(shadowing.value, slot(UserPackage, PackageShadowingSlot));  // a fresh copy
    // Shadowing a present symbol again adds nothing; a symbol argument stands for its name.
    call_builtin(lisp_shadow, {own_car});
    EXPECT_EQ(cdr(slot(UserPackage, PackageShadowingSlot)), NIL);
    EXPECT_EQ(error_of([] { call_builtin(lisp_shadow, {make_integer(1)}); }), "error: bad argument type - 1");

    // SHADOWING-IMPORT replaces the present CAR, unhoming it.
    Protected korva_car(accessible("CAR", "KORVA"));
    call_builtin(lisp_shadowing_import, {korva_car});
    EXPECT_EQ(accessible("CAR", "USER"), korva_car.value);
    EXPECT_EQ(code_of("CAR", "USER"), FoundInternal);
    // The displaced CAR loses its home, while KORVA's CAR, now present in USER and on the
    // shadowing list, keeps its KORVA home.
    EXPECT_EQ(symbol_home(own_car), NIL);
    EXPECT_EQ(car(slot(UserPackage, PackageShadowingSlot)), korva_car.value);
    EXPECT_EQ(cdr(slot(UserPackage, PackageShadowingSlot)), NIL);
    EXPECT_EQ(symbol_home(korva_car), KorvaPackage);
    call_builtin(lisp_shadowing_import, {korva_car});  // already present and shadowing
    // A second shadowing import leaves one entry in the CAR bucket and one shadowing symbol.
    EXPECT_EQ(cdr(slot(slot(UserPackage, 0), bucket_index("CAR"))), NIL);
    EXPECT_EQ(cdr(slot(UserPackage, PackageShadowingSlot)), NIL);
}

TEST_F(PackageTest, Unintern) {
    Protected foo(intern_symbol("FOO", UserPackage));
    // UNINTERN returns T when it removed a symbol and NIL otherwise; removing a symbol from its
    // home package clears the home.
    EXPECT_EQ(call_builtin(lisp_unintern, {foo}), sym::t);
    EXPECT_EQ(code_of("FOO", "USER"), NotFound);
    EXPECT_EQ(symbol_home(foo), NIL);
    EXPECT_EQ(call_builtin(lisp_unintern, {foo}), NIL);
    // Inherited symbols are not present: nothing to remove.
    EXPECT_EQ(call_builtin(lisp_unintern, {accessible("CAR", "USER")}), NIL);
    // Uninterning from a package that only imported it keeps the home.
    Protected korva_car(accessible("CAR", "KORVA"));
    // The import makes KORVA's CAR present in USER, so UNINTERN has something to remove and
    // returns T.
    pkg_import(korva_car, UserPackage);
    EXPECT_EQ(call_builtin(lisp_unintern, {korva_car, str("USER")}), sym::t);
    EXPECT_EQ(symbol_home(korva_car), KorvaPackage);

    // A shadowing symbol hiding two different inherited ones cannot go.
    static CellRef p;
    p = NIL;
    protect(&p);
    Protected a(make_package("A")), b(make_package("B"));
    p = make_package("P");
    intern_external("X", a);
    intern_external("X", b);
    pkg_shadow("X", p);
    ScriptedBreakLoop::install(sym::t, [&](int) { pkg_use(a, p); });
    ::testing::internal::CaptureStderr();
    pkg_use(a, p);
    pkg_use(b, p);
    ::testing::internal::GetCapturedStderr();
    ScriptedBreakLoop::uninstall();
    // With both A and B used, removing P's shadowing X would leave A:X and B:X both inherited, so
    // UNINTERN refuses and X stays.
    std::string output = error_of([] { call_builtin(lisp_unintern, {find_symbol("X", p).symbol, p}); });
    EXPECT_NE(output.find("Name conflict of A:X and B:X\n  when uninterning P::X from "), std::string::npos) << output;
    EXPECT_NE(output.find("error: name conflict"), std::string::npos) << output;
    EXPECT_EQ(find_symbol("X", p).code, FoundInternal);
    // With only one of them used, it goes.
    pkg_unuse(b, p);
    EXPECT_EQ(call_builtin(lisp_unintern, {find_symbol("X", p).symbol, p}), sym::t);
    // After the removal, X is inherited from A and P's shadowing list is empty.
    EXPECT_EQ(find_symbol("X", p).code, FoundInherited);
    EXPECT_EQ(slot(p, PackageShadowingSlot), NIL);
}

TEST_F(PackageTest, DeletePackage) {
    // KORVA and KEYWORD refuse deletion by returning NIL; deleting the current package is an error
    // instead.
    EXPECT_EQ(call_builtin(lisp_delete_package, {str("KORVA")}), NIL);
    EXPECT_EQ(call_builtin(lisp_delete_package, {str("KEYWORD")}), NIL);
    EXPECT_EQ(texts_of(package_names(KorvaPackage)).front(), "KORVA");
    EXPECT_EQ(error_of([] { call_builtin(lisp_delete_package, {str("USER")}); }),
              "error: can't delete the current package");
    static CellRef p3;
    p3 = NIL;
    protect(&p3);
    p3 = make_package("P3");
    Protected p4(make_package("P4"));
    // P4 uses P3, so P3 cannot be deleted.
    pkg_use(p3, p4);
    std::string used = error_of([] { call_builtin(lisp_delete_package, {p3}); });
    // rfind at position 0 tests only the prefix of the message.
    EXPECT_EQ(used.rfind("error: package is used - ", 0), 0u) << used;

    Protected x(intern_external("X", p4));
    Protected car_symbol(accessible("CAR", "USER"));
    pkg_import(car_symbol, p4);
    pkg_shadow("S", p4);
    // Deleting P4 clears the home of X, which it owned, leaves the imported CAR's KORVA home
    // alone, drops P4 from P3's used-by list, and empties P4's names and lists.
    EXPECT_EQ(call_builtin(lisp_delete_package, {str("P4")}), sym::t);
    EXPECT_EQ(symbol_home(x), NIL);
    EXPECT_EQ(symbol_home(car_symbol), KorvaPackage);
    EXPECT_EQ(slot(p3, PackageUsedBySlot), NIL);
    EXPECT_EQ(slot(p4, PackageUseSlot), NIL);
    EXPECT_EQ(slot(p4, PackageShadowingSlot), NIL);
    EXPECT_EQ(package_names(p4), NIL);
    EXPECT_EQ(find_package_by_name("P4"), NIL);
    // A deleted package is no longer valid, and a string is never a valid package.
    EXPECT_EQ(call_builtin(lisp_package_valid_p, {p4}), NIL);
    EXPECT_EQ(call_builtin(lisp_package_valid_p, {p3}), sym::t);
    EXPECT_EQ(call_builtin(lisp_package_valid_p, {str("P3")}), NIL);
    EXPECT_EQ(call_builtin(lisp_find_package, {p4}), NIL);
    // The name of a deleted package reads as NIL's name string.
    EXPECT_EQ(package_name_string(p4), symbol_name(NIL));
    EXPECT_EQ(text_of(package_name_string(p3)), "P3");
    for (CellRef p = PackageList; consp(p); p = cdr(p)) EXPECT_NE(car(p), p4.value);
    // Static so the capture-free lambdas can reach the deleted package.
    static CellRef deleted;
    deleted = p4;
    EXPECT_EQ(error_of([] { coerce_package(deleted); }), "error: deleted package");
    EXPECT_EQ(error_of([] { call_builtin(lisp_package_name, {deleted}); }), "error: deleted package");
    // Its tables are empty.
    for (int i = 0; i < PackageBuckets; ++i) ASSERT_EQ(slot(slot(p4, 0), i), NIL);
    // Nicknames of a deleted package are ignored.
    add_nickname(p4, "GHOST");
    EXPECT_EQ(package_names(p4), NIL);

    // USER can go once it is no longer current; a later package named USER is not it.
    set_slot(PackageSymbol, SymbolValueSlot, KorvaPackage);
    EXPECT_EQ(call_builtin(lisp_delete_package, {str("USER")}), sym::t);
    // Deleting USER also clears UserPackage and KORVA's used-by list.
    EXPECT_EQ(UserPackage, NIL);
    EXPECT_EQ(slot(KorvaPackage, PackageUsedBySlot), NIL);
}

TEST_F(PackageTest, RenamePackage) {
    Protected bar(new_symbol("BAR"));
    Protected nicks(make_cons(str("U2"), NIL));
    // USER keeps its primary name USER although BAR was given, and its nicknames become exactly
    // the given list. KORVA and KEYWORD, renamed with no list, keep their name and lose their
    // nicknames.
    EXPECT_EQ(call_builtin(lisp_rename_package, {str("USER"), bar, nicks}), UserPackage);
    EXPECT_EQ(texts_of(package_names(UserPackage)), (std::vector<std::string>{"USER", "U2"}));
    call_builtin(lisp_rename_package, {str("KORVA"), bar});
    EXPECT_EQ(texts_of(package_names(KorvaPackage)), std::vector<std::string>{"KORVA"});
    call_builtin(lisp_rename_package, {str("KEYWORD"), bar});
    EXPECT_EQ(texts_of(package_names(KeywordPackage)), std::vector<std::string>{"KEYWORD"});

    make_package("P1");
    // A new name already held by another package is rejected.
    EXPECT_EQ(error_of([] { Call(lisp_rename_package).arg(str("P1")).arg(str("USER")).run(); }),
              "error: packages already exists - \"USER\"");
    EXPECT_EQ(error_of([] { Call(lisp_rename_package).arg(str("P1")).arg(make_integer(1)).run(); }),
              "error: bad argument type - 1");
    EXPECT_EQ(error_of([] { Call(lisp_rename_package).arg(str("P1")).arg(str("Q")).arg(make_integer(2)).run(); }),
              "error: bad argument type - 2");
    EXPECT_EQ(
        error_of([] { Call(lisp_rename_package).arg(str("P1")).arg(str("Q")).arg(make_cons(str("U2"), NIL)).run(); }),
        "error: package already exists - \"U2\"");
    EXPECT_EQ(error_of([] {
                  Call(lisp_rename_package).arg(str("P1")).arg(str("Q")).arg(make_cons(make_integer(3), NIL)).run();
              }),
              "error: not a string or symbol - 3");
    EXPECT_EQ(error_of([] { Call(lisp_rename_package).arg(str("NOSUCH")).arg(str("Q")).run(); }),
              "error: package not found - \"NOSUCH\"");

    // New name from a symbol: its print name string itself; nicknames reversed.
    Protected q1(new_symbol("Q1"));
    Protected list(make_cons(str("N2"), NIL));
    list = make_cons(str("N1"), list);
    Protected p1(call_builtin(lisp_rename_package, {str("P1"), q1, list}));
    // The same cell as the symbol's name string, not a copy.
    EXPECT_EQ(car(package_names(p1)), symbol_name(q1));
    EXPECT_EQ(texts_of(package_names(p1)), (std::vector<std::string>{"Q1", "N2", "N1"}));
    EXPECT_EQ(find_package_by_name("P1"), NIL);
    // Renaming to its own nickname is allowed.
    call_builtin(lisp_rename_package, {p1, str("N1"), list});
    // With the list (N1 N2), the names come out N1, N2, N1, so N1 is both the name and a nickname.
    EXPECT_EQ(texts_of(package_names(p1)), (std::vector<std::string>{"N1", "N2", "N1"}));
}

TEST_F(PackageTest, AccessorsAndFinders) {
    Protected user_name(str("USER"));
    EXPECT_EQ(call_builtin(lisp_package_name, {user_name}), car(package_names(UserPackage)));
    Protected uses(call_builtin(lisp_package_use_list, {user_name}));
    EXPECT_EQ(car(uses), KorvaPackage);
    // PACKAGE-USE-LIST returns a copy, not the slot itself.
    EXPECT_NE(uses.value, slot(UserPackage, PackageUseSlot));
    Protected users(call_builtin(lisp_package_used_by_list, {str("KORVA")}));
    EXPECT_EQ(car(users), UserPackage);
    EXPECT_EQ(cdr(users), NIL);
    EXPECT_EQ(texts_of(call_builtin(lisp_package_nicknames, {UserPackage})),
              (std::vector<std::string>{"CL-USER", "COMMON-LISP-USER"}));

    // A circular list in a package slot cannot be copied.
    static CellRef p;
    p = NIL;
    protect(&p);
    p = make_package("P");
    // A one-cons list whose cdr is itself.
    CellRef loop = make_cons(KorvaPackage, NIL);
    set_cdr(loop, loop);
    set_slot(p, PackageUseSlot, loop);
    EXPECT_EQ(error_of([] { call_builtin(lisp_package_use_list, {p}); }), "error: circular list");
    // Reset so the later steps see a proper use list.
    set_slot(p, PackageUseSlot, NIL);

    Protected car_symbol(accessible("CAR", "USER"));
    EXPECT_EQ(call_builtin(lisp_find_package, {str("CL")}), KorvaPackage);
    // A symbol names a package by its name: CAR finds none, USER finds USER. A package finds
    // itself, and any other value gives NIL rather than an error.
    EXPECT_EQ(call_builtin(lisp_find_package, {accessible("CAR", "USER")}), NIL);
    Protected user_symbol(new_symbol("USER"));
    EXPECT_EQ(call_builtin(lisp_find_package, {user_symbol}), UserPackage);
    EXPECT_EQ(call_builtin(lisp_find_package, {UserPackage}), UserPackage);
    EXPECT_EQ(call_builtin(lisp_find_package, {make_integer(5)}), NIL);

    EXPECT_EQ(call_builtin(lisp_symbol_package, {car_symbol}), KorvaPackage);
    Protected loose(new_symbol("LOOSE"));
    // A symbol with no home has no package.
    EXPECT_EQ(call_builtin(lisp_symbol_package, {loose}), NIL);
    EXPECT_EQ(error_of([] { call_builtin(lisp_symbol_package, {make_integer(1)}); }), "error: bad argument type - 1");

    // FIND-ALL-SYMBOLS: accessible anywhere, each symbol once.
    Protected p_car(intern_symbol("CAR", p));
    Protected found(call_builtin(lisp_find_all_symbols, {str("CAR")}));
    int n = 0;
    bool has_korva_car = false, has_p_car = false;
    // The count of 2 together with both flags shows each CAR appears exactly once.
    for (CellRef q = found; consp(q); q = cdr(q), ++n) {
        has_korva_car |= car(q) == car_symbol.value;
        has_p_car |= car(q) == p_car.value;
    }
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(has_korva_car && has_p_car);
    EXPECT_EQ(call_builtin(lisp_find_all_symbols, {str("NOTHING-HERE")}), NIL);
    EXPECT_EQ(error_of([] { call_builtin(lisp_find_all_symbols, {make_integer(1)}); }), "error: bad argument type - 1");
}

TEST_F(PackageTest, InPackage) {
    Protected korva_symbol(new_symbol("KORVA"));
    // IN-PACKAGE makes the package current and returns it; it accepts a symbol or a nickname
    // string.
    EXPECT_EQ(call_builtin(lisp_in_package, {korva_symbol}), KorvaPackage);
    EXPECT_EQ(current_package(), KorvaPackage);
    EXPECT_EQ(call_builtin(lisp_in_package, {str("CL-USER")}), UserPackage);
    EXPECT_EQ(current_package(), UserPackage);
    EXPECT_EQ(error_of([] { call_builtin(lisp_in_package, {str("NOSUCH")}); }),
              "error: package not found - \"NOSUCH\"");
    EXPECT_EQ(error_of([] { call_builtin(lisp_in_package, {make_integer(1)}); }), "error: bad argument type - 1");
    // The failed calls left USER current.
    EXPECT_EQ(current_package(), UserPackage);
}

// For example, numbered(12) gives "S12".
std::string numbered(int i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'S');
    return name;
}

// Checks that package tables keep their symbols, with names and homes intact, through a
// collection.
TEST_F(PackageTest, InternedSymbolsSurviveCollection) {
    Protected p(make_package("MANY"));
    // The returned symbols are dropped, so during collect_garbage only the package's tables hold
    // them.
    for (int i = 0; i < 300; ++i) intern_symbol(numbered(i), p);
    collect_garbage();
    for (int i = 0; i < 300; ++i) {
        SymbolLookup found = find_symbol(numbered(i), p);
        ASSERT_EQ(found.code, FoundInternal) << i;
        ASSERT_EQ(symbol_name_view(found.symbol), numbered(i));
        ASSERT_EQ(symbol_home(found.symbol), p.value);
    }
}

}  // namespace
}  // namespace korva
