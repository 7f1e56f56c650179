// Parameters as procedures see them: arrays by address with the caller's
// bounds, structures, constants that keep their kind, typed accessors of
// omitted or mismatched parameters, a procedure's own variables, and the
// program going on after an error where it happened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/arrays.h"
#include "binding/code.h"
#include "binding/routine.h"
#include "binding/views.h"
#include "binding_fixture.h"

namespace bind {
namespace {

struct Globals : Group<Globals> {
    using Group::Group;
    Array<Str<8>, 3> LINES{this, "line"};
    Array<Short, 4> COUNTS{this};
    Str<8> WORD{this, "word"};
    Short NUMBER{this, 5};
};

struct Counter : Group<Counter> {
    using Group::Group;
    Short CALLS{this, 100};
};

using RoutineKind = layout::RoutineKind;

struct ParamsFixture : testing::BindingFixture {
    Binder b{pc};
    std::vector<std::string> log;    // what the procedures saw
    std::vector<std::string> errors; // what the stop box would have shown

    ParamsFixture() {
        Code code;
        // LINES(lines): the bounds the callee sees, then a read past the end.
        code.procedure("LINES", {arrayOf(Kind::String)}, [this](Activation& a) {
            ArrayView<StrRef> lines = a.strings(1);
            log.push_back(std::to_string(lines.count()) + "x" + std::to_string(lines.elementSize()));
            for (long i = 1; i <= lines.count() + 1; ++i) log.push_back(lines[i].clipped());
            lines[2] = "changed";
        });
        code.procedure("COUNTS", {arrayOf(Kind::Short)}, [this](Activation& a) {
            ArrayView<Short> counts = a.array<Short>(1);
            counts[counts.count()] = 42;
            log.push_back(std::to_string(counts.count()));
        });
        // ANY(x): what kind an untyped by-address parameter arrives as.
        code.procedure("ANY", {anyKind()}, [this](Activation& a) {
            log.push_back(std::string(kindName(a.ref(1).kind)) + " " + a.get(1).asString());
        });
        // ANYTHEN(x, n): an untyped parameter followed by a value one, whose
        // copy lies right after the first one's storage.
        code.procedure("ANYTHEN", {anyKind(), byValue(Kind::Short)}, [this](Activation& a) {
            log.push_back(std::string(kindName(a.ref(1).kind)) + " then " + std::to_string(a.get(2).asInteger()));
        });
        code.procedure("TYPED", {byAddress(Kind::String), byAddress(Kind::Short)}, [this](Activation& a) {
            log.push_back("[" + a.str(1).clipped() + "]");
            a.shortInt(2) = 9;
            log.push_back(std::to_string(a.shortInt(2)));
        });
        code.procedure("FILE", {byAddress(Kind::File), byAddress(Kind::Screen)}, [this](Activation& a) {
            log.push_back(std::to_string(a.structure(1, Kind::File)) + " " + std::to_string(a.structure(2, Kind::Screen)));
        });
        code.procedure("COUNTER", {}, [this](Activation& a) {
            Counter c = a.locals<Counter>();
            ++c.CALLS;
            log.push_back(std::to_string(c.CALLS));
        }).locals<Counter>();
        code.function("NAME", Kind::String, {}, [](Activation& a) { a.result(Value("x")); });
        code.procedure("VALUE", {byValue(Kind::Short)}, [](Activation&) {});
        // GROUP(block): a group parameter seen through its layout.
        code.procedure("GROUP", {byAddress(Kind::Group)}, [this](Activation& a) {
            Counter c = a.group<Counter>(1);
            log.push_back(std::to_string(c.CALLS));
            c.CALLS = 7;
        });
        Table table{{"PARAMS.PRC",
                     false,
                     {{"LINES", RoutineKind::Procedure, {}},
                      {"COUNTS", RoutineKind::Procedure, {}},
                      {"ANY", RoutineKind::Procedure, {}},
                      {"ANYTHEN", RoutineKind::Procedure, {}},
                      {"TYPED", RoutineKind::Procedure, {}},
                      {"FILE", RoutineKind::Procedure, {}},
                      {"COUNTER", RoutineKind::Procedure, {}},
                      {"NAME", RoutineKind::Procedure, {}},
                      {"VALUE", RoutineKind::Procedure, {}},
                      {"GROUP", RoutineKind::Procedure, {}}}}};
        b.build(code.join(table), layoutOf<Globals>());
    }
    Globals g() { return b.globalsAs<Globals>(); }
    void goOnAfterErrors() {
        b.setErrorHandler([this](const RunTimeError& e) { errors.push_back(e.what()); });
    }
    int errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const RunTimeError& e) {
            return e.code();
        }
        return 0;
    }
};

TEST_F(ParamsFixture, AnArrayArrivesWholeWithTheCallersBounds) {
    goOnAfterErrors();
    Routine lines{b, "LINES"};
    lines(g().LINES);
    EXPECT_EQ(log, (std::vector<std::string>{"3x8", "line", "line", "line", ""}));
    // The read past the end was error 21 where it happened; the procedure
    // went on to change the caller's second line.
    EXPECT_EQ(errors, (std::vector<std::string>{"Error 21: Subscript Out Of Range (index 4 of 1..3)"}));
    EXPECT_EQ(g().LINES[2].clipped(), "changed");

    Routine counts{b, "COUNTS"};
    counts(g().COUNTS);
    EXPECT_EQ(g().COUNTS[4], 42);
}

TEST_F(ParamsFixture, AnArrayParameterTakesOnlyAnArrayOfItsKind) {
    struct Case {
        const char* what;
        const char* routine;
        Arg arg;
        int error;
    };
    const Globals v = g();
    const Case cases[] = {
        {"an array of another kind", "LINES", argOf(v.COUNTS), err::ParameterTypeMismatch},
        {"a single variable", "LINES", argOf(v.WORD), err::ParameterTypeMismatch},
        {"a constant", "LINES", argOf("text"), err::ParameterTypeMismatch},
        {"an array to a single string", "TYPED", argOf(v.LINES), err::ParameterTypeMismatch},
        {"an array to a value parameter", "VALUE", argOf(v.LINES), err::ParameterExpected},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { b.call(c.routine, {c.arg}); }), c.error) << c.what;
    // An untyped parameter takes an array as the whole of its bytes, and
    // the array's bounds stay in the parameter's own storage.
    b.call("ANY", {argOf(v.LINES)});
    EXPECT_EQ(log.back(), "GROUP line    line    line    ");
    b.call("ANYTHEN", {argOf(v.COUNTS), argOf(1234)});
    EXPECT_EQ(log.back(), "GROUP then 1234");
}

TEST_F(ParamsFixture, AConstantByAddressToAnUntypedParameterKeepsItsKind) {
    struct Case {
        Arg arg;
        const char* seen;
    };
    const Case cases[] = {
        {argOf(2.5), "REAL 2.5"},
        {argOf(7), "LONG 7"},
        {argOf("text"), "STRING text"},
        {argOf(g().NUMBER), "SHORT 5"},
    };
    for (const Case& c : cases) {
        b.call("ANY", {c.arg});
        EXPECT_EQ(log.back(), c.seen);
    }
}

TEST_F(ParamsFixture, TypedAccessorsOfAnOmittedParameterAreError25AndTheBodyGoesOn) {
    goOnAfterErrors();
    b.call("TYPED", {});
    // Both parameters were used while omitted: an empty string, then a
    // neutral number: the 9 went nowhere, and it reads as 0 again.
    EXPECT_EQ(log, (std::vector<std::string>{"[]", "0"}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Error 25: Parameter Not Passed (parameter 1)");
    EXPECT_EQ(g().NUMBER, 5);
    errors.clear();
    log.clear();
    b.call("LINES", {});
    EXPECT_EQ(log.front(), "0x1");   // an omitted array has no elements
    EXPECT_EQ(errors.front(), "Error 25: Parameter Not Passed (parameter 1)");
}

TEST_F(ParamsFixture, AGroupParameterIsSeenThroughItsLayout) {
    goOnAfterErrors();
    Routine group{b, "GROUP"};
    const Globals v = g();
    group(VarRef::group(v.COUNTS.address(), 8));   // the counts' bytes as a group
    EXPECT_EQ(log.back(), "0");
    EXPECT_EQ(v.COUNTS[1], 7);
    group(VarRef::group(v.WORD.address(), 1));     // too small for the layout: error 57
    group();                                       // omitted: error 25
    EXPECT_EQ(log, (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"Error 57: Parameter Type Mismatch (parameter 1)",
                                                "Error 25: Parameter Not Passed (parameter 1)"}));
    EXPECT_EQ(v.WORD.clipped(), "word");           // neither reached the program's data
}

TEST_F(ParamsFixture, ScreensAndFilesArriveAsTheirIds) {
    b.call("FILE", {Arg::structure(Kind::File, 3), Arg::structure(Kind::Screen, 2)});
    EXPECT_EQ(log.back(), "3 2");
    EXPECT_EQ(errorOf([&] { b.call("FILE", {Arg::structure(Kind::Screen, 2)}); }), err::ParameterTypeMismatch);
    EXPECT_EQ(errorOf([&] { b.call("FILE", {argOf(g().WORD)}); }), err::ParameterTypeMismatch);
    goOnAfterErrors();
    b.call("FILE", {});
    EXPECT_EQ(log.back(), "0 0");   // not passed: error 25 each, then no structure
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ParamsFixture, AProceduresOwnVariablesStartWithTheirInitialValuesAndStay) {
    Routine counter{b, "COUNTER"};
    counter();
    counter();
    EXPECT_EQ(log, (std::vector<std::string>{"101", "102"}));
}

TEST_F(ParamsFixture, AFailedCallGivesTheEmptyValueOfTheRoutinesKind) {
    goOnAfterErrors();
    // NAME takes no argument: one is error 22.  The caller gets the empty
    // value of a string function, whatever kind it asked for.
    EXPECT_EQ(b.call("NAME", {argOf(1)}, Want::String), Value(""));
    EXPECT_EQ(b.call("NAME", {argOf(1)}, Want::Integer), Value(0));
    Function<std::string> name{b, "NAME"};
    EXPECT_EQ(name(), "x");
    EXPECT_EQ(name(1, 2), "");
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
}  // namespace bind
