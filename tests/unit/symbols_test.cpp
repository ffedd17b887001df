/*
 * Tests symbols: the slots and flags of a new symbol, and value and function lookup through
 * lexical frames, method frames and the function environment. They also cover constants,
 * continuing unbound errors through a replaced break loop, property lists, name and object
 * hashing, and MAKUNBOUND, DEFCONSTANT, DEFPARAMETER and DEFVAR. Several tests keep their symbols
 * in static CellRefs registered with protect, so capture-less lambdas passed to error_of can name
 * them and collections keep them. Environments are built by hand as lists of frames, with the
 * innermost frame first.
 */
#include "core/system_symbols.h"
#include <gtest/gtest.h>

#include <cmath>

#include "core/errors.h"
#include "heap/collector.h"
#include "symbols/definitions.h"
#include "symbols/hashing.h"
#include "symbols/property_list.h"
#include "symbols/symbol.h"
#include "symbols/symbol_builtins.h"
#include "symbols/variables.h"
#include "symbols_test_support.h"

namespace korva {
namespace {

using testing::call_builtin;
using testing::error_of;
using SymbolTest = testing::SymbolTest;

CellRef list2(CellRef a, CellRef b) {
    // a is guarded and the tail is held in a Protected because the second make_cons allocates, and
    // both must stay reachable while it does.
    ProtectGuard guard(a);
    Protected tail(make_cons(b, NIL));
    return make_cons(a, tail);
}

// A fresh symbol has an unbound value and function, an empty property list, no home and ordinary
// flags.
TEST_F(SymbolTest, NewSymbolIsUnboundAndOrdinary) {
    Protected x(new_symbol("X"));
    EXPECT_TRUE(is_unbound(global_value(x)));
    EXPECT_TRUE(is_unbound(global_function(x)));
    EXPECT_EQ(symbol_plist(x), NIL);
    EXPECT_EQ(symbol_home(x), NIL);
    EXPECT_EQ(symbol_flags(x), OrdinaryFlags);
    EXPECT_EQ(symbol_name_view(x), "X");
}

TEST_F(SymbolTest, LexicalBindingsShadowTheGlobalValueInnermostFirst) {
    Protected x(new_symbol("X")), y(new_symbol("Y"));
    // The global value is set directly through the symbol's value slot.
    set_slot(x, SymbolValueSlot, make_integer(1));
    EXPECT_EQ(lookup_value(x), make_integer(1));
    EXPECT_TRUE(is_unbound(lookup_value(y)));

    // Outer frame binds X to 2; inner frame starts with a block marker and binds X to 3.
    Protected outer(make_cons(make_cons(x, make_integer(2)), NIL));
    // A block marker is a pair with an integer in its car; lookup must pass over it, even though
    // its cdr is X, and find the (X . 3) binding after it.
    Protected block_marker(make_cons(make_integer(7), x));
    Protected inner_entry(make_cons(x, make_integer(3)));
    Protected inner(list2(block_marker, inner_entry));
    LexicalEnvironment = make_cons(outer, NIL);
    EXPECT_EQ(lookup_value(x), make_integer(2));
    LexicalEnvironment = make_cons(inner, LexicalEnvironment);
    EXPECT_EQ(lookup_value(x), make_integer(3));
    EXPECT_TRUE(is_unbound(lookup_value(y)));

    // Assignment goes to the innermost binding and leaves the global value alone.
    set_value(x, make_integer(30));
    // set_value changes the binding pair's cdr in place.
    EXPECT_EQ(cdr(inner_entry), make_integer(30));
    EXPECT_EQ(global_value(x), make_integer(1));
    // Y has no lexical binding, so the assignment goes to its global value.
    set_value(y, make_integer(5));
    EXPECT_EQ(global_value(y), make_integer(5));
}

TEST_F(SymbolTest, AssigningAConstantFails) {
    static CellRef k;
    k = NIL;
    protect(&k);
    k = new_symbol("K");
    // define_constant sets ConstantFlags and the value; both set_value and check_not_constant then
    // fail, and the value stays 10.
    define_constant(k, make_integer(10));
    EXPECT_EQ(symbol_flags(k), ConstantFlags);
    EXPECT_EQ(global_value(k), make_integer(10));
    EXPECT_EQ(error_of([] { set_value(k, make_integer(12)); }), "error: can't assign/bind to constant - K");
    EXPECT_EQ(error_of([] { check_not_constant(k); }), "error: can't assign/bind to constant - K");
    EXPECT_EQ(global_value(k), make_integer(10));
}

// A class with IVARS ivars, CVARS cvars (values in a fresh array) and the
// given inherited count; slot layout of the object system's classes.
CellRef make_class(CellRef ivars, CellRef cvars, int inherited, CellRef superclass) {
    // ivars, cvars and superclass are guarded, and k is Protected, because new_array allocates
    // while they are only held in local variables.
    ProtectGuard guard(ivars, cvars, superclass);
    Protected k(new_object(NIL, 8));
    int count = 0, cvar_count = 0;
    for (CellRef p = ivars; consp(p); p = cdr(p)) ++count;
    for (CellRef p = cvars; consp(p); p = cdr(p)) ++cvar_count;
    // The slot layout is: 2 instance variable names, 3 class variable names, 4 an array of class
    // variable values, 5 the superclass, 6 the class's own instance variable count, and 7 that
    // count plus the inherited ones.
    set_slot(k, 2, ivars);
    set_slot(k, 3, cvars);
    CellRef values = new_array(cvar_count);
    set_slot(k, 4, values);
    set_slot(k, 5, superclass);
    set_slot(k, 6, make_integer(count));
    set_slot(k, 7, make_integer(count + inherited));
    return k;
}

TEST_F(SymbolTest, MethodFramesSeeInstanceAndClassVariables) {
    static CellRef a, b, c, d, g, base, derived, object;
    for (CellRef* p : {&a, &b, &c, &d, &g, &base, &derived, &object}) {
        *p = NIL;
        protect(p);
    }
    a = new_symbol("A"), b = new_symbol("B"), c = new_symbol("C"), d = new_symbol("D"), g = new_symbol("G");
    Protected ivars(list2(a, b));
    Protected cvars(make_cons(c, NIL));
    base = make_class(ivars, cvars, 0, NIL);
    // Base has A and B and the class variable C; derived adds D with 2 inherited, so its total is
    // 3.
    derived = make_class(make_cons(d, NIL), NIL, 2, base);
    object = new_object(derived, 3);
    // Slots 1 to 3 hold A, B and D in that order, as the lookups below confirm: inherited
    // variables come before the class's own.
    set_slot(object, 1, make_integer(11));
    set_slot(object, 2, make_integer(12));
    set_slot(object, 3, make_integer(13));
    // C's value lives at index 0 of the base class's value array.
    set_slot(slot(base, 4), 0, make_integer(99));
    set_slot(g, SymbolValueSlot, make_integer(7));

    // Method of the derived class: its own, inherited and class variables are visible.
    LexicalEnvironment = make_cons(make_cons(object, derived), NIL);
    EXPECT_EQ(lookup_value(a), make_integer(11));
    EXPECT_EQ(lookup_value(b), make_integer(12));
    EXPECT_EQ(lookup_value(d), make_integer(13));
    EXPECT_EQ(lookup_value(c), make_integer(99));
    EXPECT_EQ(lookup_value(g), make_integer(7));
    // Assignment writes where the lookup found the variable: D to object slot 3, C to the base
    // class's array, and G to its global value.
    set_value(d, make_integer(50));
    EXPECT_EQ(slot(object, 3), make_integer(50));
    set_value(c, make_integer(51));
    EXPECT_EQ(slot(slot(base, 4), 0), make_integer(51));
    set_value(g, make_integer(52));
    EXPECT_EQ(global_value(g), make_integer(52));

    // A parameter frame inside the method frame wins over an instance variable.
    LexicalEnvironment = make_cons(make_cons(make_cons(a, make_integer(1)), NIL), LexicalEnvironment);
    // The newer parameter frame is searched first, so A reads 1 instead of slot 1's 11.
    EXPECT_EQ(lookup_value(a), make_integer(1));

    // Method of the base class: the subclass's variable is not visible.
    set_slot(d, SymbolValueSlot, make_integer(8));
    // From the base class, D is not an instance variable, so it reads its global 8, while A still
    // reads 11 from slot 1.
    LexicalEnvironment = make_cons(make_cons(object, base), NIL);
    EXPECT_EQ(lookup_value(d), make_integer(8));
    EXPECT_EQ(lookup_value(a), make_integer(11));

    // The own-variable count in slot 6 must be a number: with NIL there, both lookup and
    // assignment raise an error.
    set_slot(base, 6, NIL);
    EXPECT_EQ(error_of([] { lookup_value(a); }), "error: bad value for instance variable count");
    EXPECT_EQ(error_of([] { set_value(a, NIL); }), "error: bad value for instance variable count");
}

TEST_F(SymbolTest, FunctionLookupWalksTheFunctionEnvironment) {
    Protected f(new_symbol("F")), h(new_symbol("H"));
    set_slot(f, SymbolFunctionSlot, make_integer(1));
    EXPECT_EQ(lookup_function(f), make_integer(1));
    EXPECT_TRUE(is_unbound(lookup_function(h)));
    Protected outer(make_cons(make_cons(f, make_integer(2)), NIL));
    Protected inner(make_cons(make_cons(f, make_integer(3)), NIL));
    // FunctionEnvironment has the same frame shape as LexicalEnvironment, innermost first, and is
    // searched by lookup_function only.
    FunctionEnvironment = list2(inner, outer);
    EXPECT_EQ(lookup_function(f), make_integer(3));
    FunctionEnvironment = make_cons(outer, NIL);
    EXPECT_EQ(lookup_function(f), make_integer(2));
    // Variable bindings and function bindings are separate.
    EXPECT_TRUE(is_unbound(lookup_value(f)));
}

TEST_F(SymbolTest, UnboundVariableAndFunctionErrors) {
    static CellRef x;
    x = NIL;
    protect(&x);
    x = new_symbol("X");
    // Both errors name the symbol; once the slots are set, the same calls return them.
    EXPECT_EQ(error_of([] { symbol_value(x); }), "error: unbound variable - X");
    EXPECT_EQ(error_of([] { symbol_function(x); }), "error: unbound function - X");
    set_slot(x, SymbolValueSlot, make_integer(4));
    set_slot(x, SymbolFunctionSlot, make_integer(5));
    EXPECT_EQ(symbol_value(x), make_integer(4));
    EXPECT_EQ(symbol_function(x), make_integer(5));
}

// A break loop that records the error and, as a user would, assigns a value
// and continues.
struct FakeBreak {
    static inline std::string message, continue_text;
    static inline int calls = 0;
    static inline CellRef symbol = NIL;
    // Every call records the message and the continue text and returns NIL to continue. The first
    // call changes nothing; the second stores 9 into the argument's value slot when the argument
    // is symbol, and into its function slot otherwise.
    static CellRef loop(const char*, const std::string* cont, const std::string& msg, CellRef argument, bool) {
        message = msg;
        continue_text = cont ? *cont : "";
        if (++calls == 2)
            set_slot(argument, symbol == argument ? SymbolValueSlot : SymbolFunctionSlot, make_integer(9));
        return NIL;
    }
};

TEST_F(SymbolTest, ContinuingAnUnboundErrorLooksTheBindingUpAgain) {
    Protected enable(new_symbol("*BREAKENABLE*"));
    // *BREAKENABLE* bound to itself is not NIL, so an unbound error goes to break_loop_function
    // instead of failing at once.
    set_slot(enable, SymbolValueSlot, enable);
    Protected x(new_symbol("X"));
    sym::breakenable = enable;
    break_loop_function = FakeBreak::loop;
    FakeBreak::calls = 0;
    FakeBreak::symbol = x;
    // The first continue finds X still unbound and calls the break loop again; the second call
    // stores 9, and the retry returns it.
    EXPECT_EQ(symbol_value(x), make_integer(9));
    EXPECT_EQ(FakeBreak::calls, 2);  // continued once unchanged, then after the assignment
    EXPECT_EQ(FakeBreak::message, "unbound variable");
    EXPECT_EQ(FakeBreak::continue_text, "try evaluating symbol again");
    FakeBreak::calls = 0;
    // With symbol set to NIL, FakeBreak writes the function slot instead.
    FakeBreak::symbol = NIL;
    EXPECT_EQ(symbol_function(x), make_integer(9));
    EXPECT_EQ(FakeBreak::calls, 2);
    EXPECT_EQ(FakeBreak::message, "unbound function");
    // Both are put back so that later tests fail in the normal way.
    break_loop_function = nullptr;
    sym::breakenable = NIL;
}

TEST_F(SymbolTest, PropertyLists) {
    Protected s(new_symbol("S")), p(new_symbol("P")), q(new_symbol("Q")), r(new_symbol("R"));
    EXPECT_EQ(get_property(s, p), NIL);
    // put_property takes the value before the indicator.
    put_property(s, make_integer(1), p);
    put_property(s, make_integer(2), q);
    // New pairs go on the front: (Q 2 P 1).
    EXPECT_EQ(car(symbol_plist(s)), q);
    EXPECT_EQ(get_property(s, p), make_integer(1));
    EXPECT_EQ(get_property(s, q), make_integer(2));
    // Overwriting keeps the pair where it is, so Q stays first.
    put_property(s, make_integer(3), p);  // overwrite in place
    EXPECT_EQ(get_property(s, p), make_integer(3));
    EXPECT_EQ(car(symbol_plist(s)), q);
    EXPECT_EQ(find_property(symbol_plist(s), r), NIL);
    // find_property returns the list cell that holds the value, the tail after the indicator, or
    // NIL when the indicator is absent.
    EXPECT_EQ(car(find_property(symbol_plist(s), p)), make_integer(3));

    put_property(s, make_integer(4), r);  // (R 4 Q 2 P 3)
    remove_property(s, q);                // middle pair
    EXPECT_EQ(get_property(s, q), NIL);
    EXPECT_EQ(get_property(s, r), make_integer(4));
    EXPECT_EQ(get_property(s, p), make_integer(3));
    // Removing the first pair has to replace the plist slot itself, so the list then starts at P.
    remove_property(s, r);  // first pair: slot 2 changes
    EXPECT_EQ(car(symbol_plist(s)), p);
    remove_property(s, q);  // absent: nothing happens
    remove_property(s, p);
    EXPECT_EQ(symbol_plist(s), NIL);

    // An odd trailing element is not an indicator.
    set_slot(s, SymbolPlistSlot, make_cons(p, NIL));
    // Given the plist (P), P has no value and the remove leaves the list alone, yet a put still
    // gives P the value 5.
    EXPECT_EQ(get_property(s, p), NIL);
    remove_property(s, p);
    EXPECT_EQ(car(symbol_plist(s)), p);
    put_property(s, make_integer(5), p);
    EXPECT_EQ(get_property(s, p), make_integer(5));
    // A non-list tail ends the list.
    set_slot(s, SymbolPlistSlot, make_integer(3));
    // With a plain number as the plist, lookup finds nothing rather than failing.
    EXPECT_EQ(get_property(s, p), NIL);
}

// indicator_name(7) is "I7".
std::string indicator_name(int i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'I');
    return name;
}

TEST_F(SymbolTest, PropertyListSurvivesCollection) {
    Protected s(new_symbol("S"));
    for (int i = 0; i < 50; ++i) {
        // Each indicator symbol is held only by the plist once its Protected goes out of scope, so
        // the collection checks that the plist keeps them alive.
        Protected indicator(new_symbol(indicator_name(i)));
        put_property(s, make_integer(1000 + i), indicator);
    }
    collect_garbage();
    int n = 0;
    // Each put goes on the front, so the walk meets I49 with 1049 first and ends with I0 with
    // 1000.
    for (CellRef p = symbol_plist(s); consp(p); p = cdr(cdr(p)), ++n) {
        EXPECT_EQ(fixnum_value(car(cdr(p))), 1049 - n);
        EXPECT_EQ(symbol_name_view(car(p)), indicator_name(49 - n));
    }
    EXPECT_EQ(n, 50);
}

TEST_F(SymbolTest, NameHash) {
    struct Case {
        std::string_view text;
        int32_t size;
        int want;
    };
    // The hash steps h = (h << 1) ^ byte over the name with the byte signed; for "ABC" that gives
    // 65, then 130 ^ 66 = 192, then 384 ^ 67 = 451. The result is the remainder by size, made
    // positive, so "\xff" gives -1 and then 1.
    const Case cases[] = {
        {"", 199, 0},
        {"A", 199, 65},
        {"ABC", 199, 451 % 199},   // ((65 << 1) ^ 66) << 1 ^ 67 = 451
        {"\xff", 199, 1},          // the byte counts as -1
        {"\x80", 199, 128 % 199},  // -128 rem 199 is -128
        {"AB\0C", 199, 192},       // the text ends at a 0 byte
        {"ABC", 1000, 451},
    };
    for (const Case& c : cases) EXPECT_EQ(hash_name(c.text, c.size), c.want) << c.text;
    // The hash keeps 16 bits: a long name still gives a value within range.
    std::string long_name(300, 'Z');
    int h = hash_name(long_name, 199);
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 199);
    uint16_t expected = 0;
    // The reference computes the same steps in 16 bits, reads the result as signed, takes the
    // remainder by 199 and then its absolute value.
    for (char ch : long_name) expected = static_cast<uint16_t>((expected << 1) ^ ch);
    EXPECT_EQ(h, std::abs(static_cast<int16_t>(expected) % 199));
}

TEST_F(SymbolTest, ObjectHashByType) {
    Protected abc_symbol(new_symbol("ABC"));
    Protected abc_string(make_string_from_text("ABC"));
    // A symbol and a string hash alike when their names match.
    EXPECT_EQ(hash_object(abc_symbol, 199), hash_object(abc_string, 199));
    EXPECT_EQ(hash_object(abc_symbol, 199), 451 % 199);

    // FIXNUMs hash by value, whichever cell holds them; negative values as unsigned.
    Protected big_a(make_integer(100000)), big_b(make_integer(100000));
    EXPECT_NE(big_a.value, big_b.value);
    EXPECT_EQ(hash_object(big_a, 199), 100000 % 199);
    EXPECT_EQ(hash_object(big_b, 199), 100000 % 199);
    // -1 is taken as the 32-bit unsigned 0xFFFFFFFF before the remainder.
    EXPECT_EQ(hash_object(make_integer(-1), 199), static_cast<int32_t>(0xFFFFFFFFu % 199));

    Protected x(make_flonum(1.5));
    uint32_t bits = 0x3FC00000u;  // 1.5f
    // A flonum hashes by its single-precision bit pattern modulo size.
    EXPECT_EQ(hash_object(x, 1000003), static_cast<int32_t>(bits % 1000003));
    EXPECT_EQ(hash_object(make_character('a'), 10), 97 % 10);

    // Ratios hash from numerator and denominator: equal ratios alike.
    Protected r1(make_ratio(2, 6)), r2(make_ratio(1, 3)), r3(make_ratio(1, 4));
    // 2/6 and 1/3 hash alike, and 1/4 differs.
    EXPECT_EQ(hash_object(r1, 199), hash_object(r2, 199));
    EXPECT_NE(hash_object(r1, 199), hash_object(r3, 199));

    // Conses hash by their car only.
    Protected list_a(make_cons(abc_string, make_integer(1)));
    Protected list_b(make_cons(abc_symbol, make_integer(2)));
    EXPECT_EQ(hash_object(list_a, 199), hash_object(list_b, 199));
    // NIL hashes like the name "NIL".
    EXPECT_EQ(hash_object(NIL, 199), hash_name("NIL", 199));

    // Complex numbers with equal parts hash alike: the sum of their parts.
    Protected c1(make_integer_complex(3, 4)), c2(make_integer_complex(3, 4));
    // 3 + 4 = 7, for both separately made complex numbers.
    EXPECT_EQ(hash_object(c1, 199), 7);
    EXPECT_EQ(hash_object(c2, 199), 7);

    Protected file(new_file_stream(3, 0));
    // The file stream hashes to 0.
    EXPECT_EQ(hash_object(file, 199), 0);
}

TEST_F(SymbolTest, ObjectHashOfVectorsSumsSlotsAndStopsOnCycles) {
    Protected a(new_array(3));
    set_slot(a, 0, make_integer(100));
    set_slot(a, 1, make_integer(150));
    set_slot(a, 2, make_character('b'));
    // 100 + 150 + 98 ('b') = 348, which is 149 modulo 199 and 348 modulo 1000.
    EXPECT_EQ(hash_object(a, 199), (100 + 150 + 98) % 199);
    EXPECT_EQ(hash_object(a, 1000), 348);

    // The class CLASS is its own class and hashes to 123.
    Protected class_class(new_object(NIL, 8));
    set_slot(class_class, 0, class_class);
    // An object whose slot 0 is itself hashes to 123, so 23 modulo 100.
    EXPECT_EQ(hash_object(class_class, 199), 123);
    EXPECT_EQ(hash_object(class_class, 100), 23);
    Protected instance(new_object(class_class, 1));
    set_slot(instance, 1, make_integer(5));
    // An instance of that class hashes to 123 plus its slot's 5, giving 128.
    EXPECT_EQ(hash_object(instance, 199), 128);

    // Self-containing vectors end, and structurally equal ones hash alike.
    Protected loop_a(new_array(2)), loop_b(new_array(2));
    set_slot(loop_a, 0, loop_a);
    set_slot(loop_a, 1, loop_a);
    set_slot(loop_b, 0, loop_b);
    set_slot(loop_b, 1, loop_b);
    // For cycles the test checks only that hashing ends in range and that two vectors of the same
    // shape hash alike.
    int32_t h = hash_object(loop_a, 199);
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 199);
    EXPECT_EQ(h, hash_object(loop_b, 199));

    // A cons whose car is itself ends too.
    Protected knot(make_cons(NIL, NIL));
    set_car(knot, knot);
    EXPECT_EQ(hash_object(knot, 199), 0);
}

TEST_F(SymbolTest, MakunboundAndFmakunbound) {
    Protected x(new_symbol("X"));
    set_slot(x, SymbolValueSlot, make_integer(1));
    set_slot(x, SymbolFunctionSlot, make_integer(2));
    set_symbol_flags(x, SpecialFlags);
    EXPECT_EQ(call_builtin(lisp_makunbound, {x}), x);
    EXPECT_TRUE(is_unbound(global_value(x)));
    // MAKUNBOUND clears the value and the special flag but leaves the function alone.
    EXPECT_EQ(symbol_flags(x), OrdinaryFlags);  // no longer special
    EXPECT_EQ(global_function(x), make_integer(2));
    EXPECT_EQ(call_builtin(lisp_fmakunbound, {x}), x);
    EXPECT_TRUE(is_unbound(global_function(x)));

    static CellRef k;
    k = NIL;
    protect(&k);
    k = new_symbol("K");
    define_constant(k, make_integer(3));
    set_slot(k, SymbolFunctionSlot, make_integer(4));
    // MAKUNBOUND refuses a constant and keeps its value; FMAKUNBOUND still clears a constant's
    // function and leaves its flags.
    EXPECT_EQ(error_of([] { call_builtin(lisp_makunbound, {k}); }), "error: can't unbind constant - K");
    EXPECT_EQ(global_value(k), make_integer(3));
    EXPECT_EQ(call_builtin(lisp_fmakunbound, {k}), k);  // constants lose their function too
    EXPECT_TRUE(is_unbound(global_function(k)));
    EXPECT_EQ(symbol_flags(k), ConstantFlags);

    for (auto handler : {lisp_makunbound, lisp_fmakunbound}) {
        // h is static so that the capture-less lambdas can call each handler in turn.
        static CellRef (*h)();
        h = handler;
        EXPECT_EQ(error_of([] { call_builtin(h, {}); }), "error: too few arguments");
        EXPECT_EQ(error_of([] { call_builtin(h, {k, k}); }), "error: too many arguments");
        EXPECT_EQ(error_of([] { call_builtin(h, {make_integer(1)}); }), "error: bad argument type - 1");
    }
}

TEST_F(SymbolTest, DefconstantChecks) {
    static CellRef k, v;
    k = v = NIL;
    protect(&k), protect(&v);
    k = new_symbol("K");
    v = new_symbol("V");
    // NIL and special variables are refused, and the refused special V keeps its flags.
    EXPECT_EQ(error_of([] { establish_constant(NIL, make_integer(1)); }), "error: can't redefine NIL");
    EXPECT_EQ(global_value(NIL), NIL);
    set_symbol_flags(v, SpecialFlags);
    EXPECT_EQ(error_of([] { establish_constant(v, make_integer(1)); }),
              "error: can't make special variable into a constant - V");
    EXPECT_EQ(symbol_flags(v), SpecialFlags);

    // An ordinary symbol becomes a constant silently; the same value again is silent.
    EXPECT_EQ(error_of([] { establish_constant(k, make_integer(10)); }), "");
    EXPECT_EQ(symbol_flags(k), ConstantFlags);
    EXPECT_EQ(error_of([] { establish_constant(k, make_integer(10)); }), "");
    // EQL numbers in different cells are the same value.
    EXPECT_EQ(error_of([] { establish_constant(k, make_integer(100000)); }), "WARNING-- redefinition of constant K");
    EXPECT_EQ(error_of([] { establish_constant(k, make_integer(100000)); }), "");
    EXPECT_EQ(error_of([] { establish_constant(k, make_flonum(2.5)); }), "WARNING-- redefinition of constant K");
    EXPECT_EQ(error_of([] { establish_constant(k, make_flonum(2.5)); }), "");
    EXPECT_EQ(error_of([] { establish_constant(k, make_integer_complex(1, 2)); }),
              "WARNING-- redefinition of constant K");
    EXPECT_EQ(error_of([] { establish_constant(k, make_integer_complex(1, 2)); }), "");
    // Strings are EQL only when identical.
    EXPECT_EQ(error_of([] { establish_constant(k, make_string_from_text("s")); }),
              "WARNING-- redefinition of constant K");
    // Two separately made "s" strings are different cells, so the second warns too.
    EXPECT_EQ(error_of([] { establish_constant(k, make_string_from_text("s")); }),
              "WARNING-- redefinition of constant K");
    // A warning does not stop the redefinition: the value becomes 11 and assignment is still
    // refused.
    EXPECT_EQ(error_of([] { establish_constant(k, make_integer(11)); }), "WARNING-- redefinition of constant K");
    EXPECT_EQ(global_value(k), make_integer(11));
    EXPECT_EQ(error_of([] { set_value(k, make_integer(12)); }), "error: can't assign/bind to constant - K");
}

TEST_F(SymbolTest, DefparameterAndDefvar) {
    static CellRef y, k;
    y = k = NIL;
    protect(&y), protect(&k);
    y = new_symbol("Y");
    k = new_symbol("K");
    define_constant(k, make_integer(1));
    // On a constant, defvar_needs_value raises the constant error instead of answering.
    EXPECT_EQ(error_of([] { defvar_needs_value(k); }), "error: can't assign/bind to constant - K");

    // DEFPARAMETER stores the global value even under a lexical binding.
    LexicalEnvironment = make_cons(make_cons(make_cons(y, make_integer(0)), NIL), NIL);
    // define_parameter writes the global value even though Y is lexically bound to 0; lookup still
    // sees 0, and Y is made special.
    define_parameter(y, make_integer(1));
    EXPECT_EQ(global_value(y), make_integer(1));
    EXPECT_EQ(lookup_value(y), make_integer(0));
    EXPECT_EQ(symbol_flags(y), SpecialFlags);
    LexicalEnvironment = NIL;

    // DEFVAR evaluates only while unbound, and makes the symbol special either way.
    Protected x(new_symbol("X"));
    EXPECT_TRUE(defvar_needs_value(x));
    define_parameter(x, make_integer(1));
    // The flags are reset to ordinary so the next call can be seen setting them back to special
    // even when it answers false.
    set_symbol_flags(x, OrdinaryFlags);
    EXPECT_FALSE(defvar_needs_value(x));
    EXPECT_EQ(symbol_flags(x), SpecialFlags);
    EXPECT_EQ(global_value(x), make_integer(1));
    call_builtin(lisp_makunbound, {x});
    // After MAKUNBOUND, the symbol needs a value again.
    EXPECT_TRUE(defvar_needs_value(x));
}

}  // namespace
}  // namespace korva
