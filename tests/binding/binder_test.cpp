// The procedure table's bytes, parameter binding and its run-time errors,
// the slot protocol of extension modules, and the service entry.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "binding/code.h"
#include "binding/routine.h"
#include "binding/table_layout.h"
#include "binding_fixture.h"

namespace bind {
namespace {

namespace L = layout;

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RunTimeError& e) {
        return e.code();
    }
    return 0;
}

std::string detailOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RunTimeError& e) {
        return e.detail();
    }
    return {};
}

struct ProgramFixture : testing::BindingFixture {
    Binder b{pc};
    // What the fixture module's routines saw and kept.
    VarRef keptAddress;
    std::vector<std::string> log;
    int recursionDepth = 0;

    std::vector<ModuleDecl> modules() {
        ProcedureModuleDecl main{"EDITDEM.PRC", 16, {}};
        main.procedures.push_back({"SETTO7", {{Kind::Short, true}}, std::nullopt,
                                   [](Activation& a) { a.set(1, 7); }});
        main.procedures.push_back({"OPTIONAL", {{Kind::String, true}, {Kind::Short, false}}, std::nullopt,
                                   [this](Activation& a) {
                                       log.push_back(a.passed(1) ? "1" : "-");
                                       log.push_back(a.passed(2) ? a.get(2).asString() : "-");
                                       if (!a.passed(1)) (void)a.get(1);   // used while omitted: error 25
                                   }});
        main.procedures.push_back({"PASSON", {{Kind::String, true}}, std::nullopt, [this](Activation& a) {
                                       b.call(b.reference("OPTIONAL"), {a.arg(1)});
                                   }});
        main.procedures.push_back({"TWICE", {{Kind::Real, false}}, Kind::Short,
                                   [](Activation& a) { a.result(a.get(1).asReal() * 2); }});
        main.procedures.push_back({"COUNTDOWN", {{Kind::Short, false}}, std::nullopt, [this](Activation& a) {
                                       // The module's data area is shared by recursive calls.
                                       VarRef counter = a.data(0, Kind::Short);
                                       store(a.memory(), counter, load(a.memory(), counter).asInteger() + 1);
                                       int n = int(a.get(1).asInteger());
                                       if (n > 0) b.call(b.reference("COUNTDOWN"), {Arg::value(n - 1)});
                                       recursionDepth = std::max(recursionDepth, int(b.depth()));
                                   }});
        main.procedures.push_back({"NOTBUILT", {}, std::nullopt, {}});

        ProcedureModuleDecl screens{"EDITD-01.PRC", 0, {}};
        screens.procedures.push_back({"TAKESSCREEN", {{Kind::Screen, true}}, std::nullopt, [](Activation&) {}});
        screens.procedures.push_back({"BYVALUE", {{Kind::String, false, 4}}, std::nullopt, [](Activation&) {}});

        ExtensionModuleDecl ext{"FIXTURE.BIN", 8, {}};
        ext.routines.push_back({"KEEP", false, {SlotType::String, SlotType::Short}, [this](ExtensionCall& c) {
                                    keptAddress = c.slot(1);
                                    log.push_back(c.var(1).str() + "|" + std::to_string(c.slot(1).size));
                                    c.var(2) = c.var(2).integer() + 1;
                                }});
        ext.routines.push_back({"LONGRESULT", true, {}, [](ExtensionCall& c) { c.returnString(std::string(300, 'x')); }});
        ext.routines.push_back({"NEGATIVE", true, {}, [](ExtensionCall& c) { c.returnShort(-5); }});
        ext.routines.push_back({"SIDE", true, {SlotType::Long}, [this](ExtensionCall& c) {
                                    log.push_back("side " + c.var(1).str());
                                    c.returnLong(int32_t(c.var(1).integer()));
                                }});
        ext.routines.push_back({"STARTFAIL", false, {}, [](ExtensionCall& c) { c.setError(999, "no dictionary"); }});

        return {main, screens, ext};
    }

    ProgramFixture() { b.build(modules(), 64); }

    Value call(const char* name, std::vector<Arg> args, Want want = Want::None) {
        return b.call(b.reference(name), args, want);
    }
    vpc::Memory& mem() { return pc.memory(); }
    VarRef global(uint16_t offset, Kind k, uint16_t size = 0) {
        return VarRef{k, b.globals() + offset, size ? size : sizeOf(k)};
    }
};

std::string nameAt(const vpc::Memory& m, uint32_t at) { return m.readString(at, 13); }

TEST_F(ProgramFixture, TableRecordsAndReferencesHaveTheirLayout) {
    const vpc::Memory& m = mem();
    uint32_t t = b.globalData();
    // Module record: name zero-padded to 13 bytes, 4 reserved zero bytes.
    EXPECT_EQ(nameAt(m, t), "EDITDEM.PRC");
    for (int i = 11; i < 17; ++i) EXPECT_EQ(m.read8(t + i), 0) << i;
    // Its first routine record follows directly.
    uint32_t r = t + L::kModuleRecordSize;
    EXPECT_EQ(nameAt(m, r), "SETTO7");
    EXPECT_EQ(m.read8(r + L::kRoutineKind), 0);
    EXPECT_EQ(m.read32(r + L::kRoutineNameEntry), 0u);
    for (int i = 22; i < 32; ++i) EXPECT_EQ(m.read8(r + i), 0) << i;
    // Bytes 0-2 of the procedure's block return the code segment.
    vpc::FarPtr block = m.readFar(r + L::kRoutineCode);
    vpc::Regs regs;
    pc.callFar(block, regs);
    EXPECT_EQ(regs.ax, block.seg);

    // References: the module's, then its routines', 24-bit offsets high byte first.
    uint32_t refs = b.referenceArea();
    EXPECT_EQ(m.read8(refs), 1);
    EXPECT_EQ(m.read16(refs + 1), 6);            // six procedures in EDITDEM
    EXPECT_EQ(m.read8(refs + 3), 0);             // offset 0, high byte
    EXPECT_EQ(m.read16(refs + 4), 0);
    EXPECT_EQ(m.read16(refs + 6), 0xFFFF);
    uint32_t r1 = refs + 8;
    EXPECT_EQ(m.read8(r1), 7);
    EXPECT_EQ(m.read16(r1 + 1), 0xFFFF);
    EXPECT_EQ(L::read24(m, r1 + 3), uint32_t(L::kModuleRecordSize));
    EXPECT_EQ(m.read8(r1 + 3), 0);
    EXPECT_EQ(m.read16(r1 + 4), L::kModuleRecordSize);
    EXPECT_EQ(m.read16(r1 + 6), 0);              // its module's reference number
    EXPECT_EQ(b.reference("SETTO7"), 1);

    // The extension module: its record, references and "BIO" image.
    uint16_t seg = b.moduleSegment("FIXTURE.BIN");
    uint32_t img = uint32_t(seg) << 4;
    char sig[4] = {};
    m.read(img, sig, 3);
    EXPECT_STREQ(sig, "BIO");
    EXPECT_EQ(m.readFar(img + L::kBioServiceEntry), b.serviceEntry());
    EXPECT_EQ(m.read8(img + L::kBioRoutineCount), 5);
    EXPECT_EQ(nameAt(m, img + L::kBioNameTable), "KEEP");
    EXPECT_EQ(m.read8(img + L::kBioNameTable + L::kEntryParamCount), 2);
    EXPECT_EQ(m.read8(img + L::kBioNameTable + L::kEntrySlots), uint8_t(SlotType::String));
    EXPECT_EQ(m.read8(img + L::kBioNameTable + L::kEntrySlots + L::kSlotSize), uint8_t(SlotType::Short));
    uint16_t keepRef = b.reference("KEEP");
    uint32_t keepRecord = t + L::read24(m, refs + keepRef * 8u + 3);
    EXPECT_EQ(m.read8(keepRecord + L::kRoutineKind), 1);
    EXPECT_EQ(m.readFar(keepRecord + L::kRoutineNameEntry), vpc::FarPtr(seg, L::kBioNameTable));
    EXPECT_EQ(m.read8(keepRecord - 0 + 0), 'K');
    uint16_t longRef = b.reference("LONGRESULT");
    EXPECT_EQ(m.read8(t + L::read24(m, refs + longRef * 8u + 3) + L::kRoutineKind), 2);
}

TEST_F(ProgramFixture, ByAddressParametersReachTheCallersVariableAndConstantsAreCopied) {
    VarRef x = global(0, Kind::Short);
    store(mem(), x, 1);
    call("SETTO7", {Arg::var(x)});
    EXPECT_EQ(load(mem(), x), Value(7));
    // A constant by address: the procedure changes its own copy only, and
    // the copy is released after the call.
    int blocks = liveBlocks;
    call("SETTO7", {Arg::value(3)});
    EXPECT_EQ(liveBlocks, blocks);
}

TEST_F(ProgramFixture, OmittedParametersAndPassedFlags) {
    VarRef s = global(0, Kind::String, 4);
    call("OPTIONAL", {Arg::var(s), Arg::value("12")});
    EXPECT_EQ(log, (std::vector<std::string>{"1", "12"}));
    log.clear();
    // Fewer arguments than declared: allowed; using the omitted by-address one is error 25.
    EXPECT_EQ(errorOf([&] { call("OPTIONAL", {}); }), err::ParameterNotPassed);
    EXPECT_EQ(log, (std::vector<std::string>{"-", "-"}));
    log.clear();
    // An omitted parameter passed on arrives omitted (passing it is no use).
    EXPECT_EQ(errorOf([&] { call("PASSON", {}); }), err::ParameterNotPassed);
    EXPECT_EQ(log, (std::vector<std::string>{"-", "-"}));
    log.clear();
    call("PASSON", {Arg::var(s)});
    EXPECT_EQ(log, (std::vector<std::string>{"1", "-"}));
}

TEST_F(ProgramFixture, CallErrorsAreTheRuntimesNumbers) {
    VarRef shortVar = global(0, Kind::Short);
    VarRef longVar = global(2, Kind::Long);
    EXPECT_EQ(errorOf([&] { call("SETTO7", {Arg::var(shortVar), Arg::value(1)}); }), err::WrongParameterCount);
    EXPECT_EQ(detailOf([&] { call("SETTO7", {Arg::var(shortVar), Arg::value(1)}); }), "1 DEFINED - 2 PASSED");
    EXPECT_EQ(errorOf([&] { call("SETTO7", {Arg::var(longVar)}); }), err::ParameterTypeMismatch);
    EXPECT_EQ(errorOf([&] { call("BYVALUE", {Arg::structure(Kind::Screen, 1)}); }), err::ParameterExpected);
    EXPECT_EQ(errorOf([&] { call("BYVALUE", {Arg::var(global(0, Kind::Group, 4))}); }), err::ParameterExpected);
    EXPECT_EQ(errorOf([&] { call("TAKESSCREEN", {Arg::structure(Kind::Screen, 1)}); }), 0);
    EXPECT_EQ(errorOf([&] { call("NOTBUILT", {}); }), err::NoRoutine);
    EXPECT_EQ(detailOf([&] { call("NOTBUILT", {}); }), "NOTBUILT");
    // A detail from data is never a format: percent signs pass as text.
    EXPECT_EQ(b.depth(), 0u);    // every frame was popped on the way out
}

TEST_F(ProgramFixture, FunctionResultsComeInTheKindAskedFor) {
    EXPECT_EQ(call("TWICE", {Arg::value("2.6")}, Want::Integer), Value(5));   // 5.2 as SHORT, then integer
    EXPECT_EQ(call("TWICE", {Arg::value(4)}, Want::String), Value("8"));
    EXPECT_EQ(call("TWICE", {Arg::value(4)}), Value());                       // called as a procedure
}

TEST_F(ProgramFixture, RecursiveCallsShareTheModulesVariables) {
    call("COUNTDOWN", {Arg::value(3)});
    EXPECT_EQ(recursionDepth, 4);
    uint16_t ref = b.reference("COUNTDOWN");
    (void)ref;
    // Four activations incremented the one counter in the data area.
    vpc::FarPtr block = mem().readFar(b.globalData() + L::kModuleRecordSize + 4 * L::kRoutineRecordSize + L::kRoutineCode);
    uint32_t data = mem().readFar(block.linear() + L::kBlockData).linear();
    EXPECT_EQ(mem().read16(data), 4);
    call("COUNTDOWN", {Arg::value(0)});
    EXPECT_EQ(mem().read16(data), 5);   // and kept it from one call to the next
}

TEST_F(ProgramFixture, SlotsGetAGlobalsAddressOrAFreshTemporary) {
    VarRef regs = global(0, Kind::String, 10);
    VarRef count = global(10, Kind::Short);
    store(mem(), regs, "abc");
    store(mem(), count, 41);
    call("KEEP", {Arg::var(regs), Arg::var(count)});
    EXPECT_EQ(log.back(), "abc       |10");
    EXPECT_EQ(keptAddress.addr, regs.addr);               // the module may keep it...
    EXPECT_EQ(load(mem(), count), Value(42));             // ...and change it in place
    store(mem(), keptAddress, "later");                   // after the call, as a module would
    EXPECT_EQ(load(mem(), regs), Value("later     "));

    // A constant arrives as a temporary with its own length, gone after the call.
    int blocks = liveBlocks;
    call("KEEP", {Arg::value("xy"), Arg::value(1)});
    EXPECT_EQ(log.back(), "xy|2");
    EXPECT_NE(keptAddress.addr, regs.addr);
    EXPECT_EQ(liveBlocks, blocks);
    // A variable of another kind is converted into a temporary too.
    call("KEEP", {Arg::var(count), Arg::var(global(20, Kind::Long))});
    EXPECT_EQ(log.back(), "42|2");
    EXPECT_EQ(load(mem(), count), Value(42));             // the caller's variable is untouched
}

TEST_F(ProgramFixture, ExtensionCallsNeedEveryArgumentAndAValue) {
    VarRef s = global(0, Kind::String, 4);
    EXPECT_EQ(errorOf([&] { call("KEEP", {Arg::var(s)}); }), err::WrongParameterCount);
    EXPECT_EQ(errorOf([&] { call("KEEP", {Arg::var(s), Arg::omitted()}); }), err::WrongParameterCount);
    // Omitted arguments count as not passed, however many there are.
    EXPECT_EQ(detailOf([&] { call("KEEP", {Arg::omitted(), Arg::omitted()}); }), "2 DEFINED - 0 PASSED");
    EXPECT_EQ(errorOf([&] { call("KEEP", {Arg::structure(Kind::File, 1), Arg::value(1)}); }), err::WrongParameterCount);
}

// A frontend that ends the run at the next poll once told to, as the
// headless frontend does when its script has run out.
struct EndingFrontend : vpc::testing::FakeFrontend {
    bool ended = false;
    void waitForInput(uint64_t deadlineUs, vpc::InputSink& sink) override {
        if (ended) throw vpc::MachineExit{0};
        FakeFrontend::waitForInput(deadlineUs, sink);
    }
};

TEST(Temporaries, ARunEndingWhileACallGivesThemBackEndsAtTheNextSafePoint) {
    EndingFrontend fe;
    vpc::Machine m{fe, vpc::Settings{}};
    // DOS for the binder, each call a safe point with the clock moved on
    // so that the machine asks the frontend for input every time.
    const uint16_t seg = m.allocateSystemSegment(1);
    uint16_t next = 0x2000;
    m.setVector(0x21, m.defineNative(vpc::FarPtr(seg, 0), [&](vpc::Regs& r) {
        if (r.ah() == 0x48) r.ax = std::exchange(next, uint16_t(next + r.bx));
        r.setCarry(false);
        fe.virtualClock().advanceBy(1'000'000);
    }));
    Binder b{m};
    Code code;
    // ENDS returns normally; the run ends at the next safe point, which is
    // the DOS call that gives its constant's temporary back.
    code.extension("T.BIN").procedure("ENDS", [&](ExtensionCall&) { fe.ended = true; });
    b.setTemporaryStack(0);   // the constant's temporary is a DOS block of its own
    b.build(code.join({{"T.BIN", true, {{"ENDS", layout::RoutineKind::ExtensionProcedure, {SlotType::String}}}}}), 0);
    b.call("ENDS", {Arg::value("x")});   // does not end the process from a destructor
    fe.virtualClock().advanceBy(1'000'000);
    vpc::Regs r;
    r.setAh(0x30);
    EXPECT_THROW(m.interrupt(0x21, r), vpc::MachineExit);   // the next safe point ends the run
}

struct NoStackFixture : testing::BindingFixture {
    Binder b{pc};
};

TEST_F(NoStackFixture, PastTheStackTemporariesComeFromDosAndWithoutRoomAreError8) {
    NoStackFixture& f = *this;
    Code code;
    code.extension("T.BIN").procedure("KEEP", [](ExtensionCall&) {});
    f.b.setTemporaryStack(0);   // no stack: every temporary is a DOS block of its own
    f.b.build(code.join({{"T.BIN", true, {{"KEEP", layout::RoutineKind::ExtensionProcedure, {SlotType::String}}}}}), 0);
    const int blocks = f.liveBlocks;
    f.requests.clear();
    f.b.call("KEEP", {Arg::value("x")});
    EXPECT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.liveBlocks, blocks);          // given back after the call
    f.limitSeg = f.nextSeg;                   // DOS has no room left
    try {
        f.b.call("KEEP", {Arg::value("x")});
        ADD_FAILURE() << "a temporary without room did not stop the call";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code(), err::InsufficientMemory);
    }
}

TEST_F(ProgramFixture, ExtensionFunctionResults) {
    Value v = call("LONGRESULT", {}, Want::String);
    EXPECT_EQ(v.asString().size(), 255u);                 // cut to 255
    EXPECT_EQ(call("NEGATIVE", {}, Want::Integer), Value(-5));   // sign-extended
    EXPECT_EQ(call("SIDE", {Arg::value("12")}, Want::Real), Value(12.0));
    log.clear();
    EXPECT_EQ(call("SIDE", {Arg::value(3)}), Value());    // as a procedure: still runs
    EXPECT_EQ(log, (std::vector<std::string>{"side 3"}));
    call("STARTFAIL", {});
    EXPECT_EQ(load(mem(), b.errorCode()), Value(999));
    EXPECT_EQ(mem().readString(b.messageText().addr, 256), "no dictionary");   // NUL-terminated, as a module writes it
    b.setError(err::KeysMustBeRebuilt);   // without a text: the table's
    EXPECT_EQ(Var(mem(), b.messageText()).clipped(), errorText(err::KeysMustBeRebuilt));
    b.setError(err::Ok);
    EXPECT_EQ(Var(mem(), b.messageText()).clipped(), "");
}

TEST_F(ProgramFixture, ServiceEntryVariablesAndFunctions) {
    vpc::Regs r;
    r.ax = 0xFF1D;
    pc.callFar(b.serviceEntry(), r);
    EXPECT_EQ(vpc::FarPtr(r.es, r.di).linear(), b.errorCode().addr);
    r.ax = 0xFF3D;
    pc.callFar(b.serviceEntry(), r);
    EXPECT_EQ(mem().read16(vpc::FarPtr(r.es, r.di)), 0xB800);
    r.ax = 0xFF5A;
    pc.callFar(b.serviceEntry(), r);
    EXPECT_EQ(vpc::FarPtr(r.es, r.di).linear(), b.messageText().addr);

    mem().write(0x20000, "hello", 6);
    r = {};
    r.ax = 0x00B3;
    r.es = 0x2000;
    pc.callFar(b.serviceEntry(), r);
    EXPECT_EQ(r.ax, 5);
    r = {};
    r.ax = 0x00BF;    // 0x10000 * 3
    r.cx = 1;
    r.di = 3;
    pc.callFar(b.serviceEntry(), r);
    EXPECT_EQ(r.dx, 3);
    EXPECT_EQ(r.ax, 0);
    r = {};
    r.ax = 0x00C0;    // division by zero: carry, no crash
    r.bx = 5;
    pc.callFar(b.serviceEntry(), r);
    EXPECT_TRUE(r.carry());

    // Far pointers come back normalised, also in the high memory area.
    struct Pointer { uint8_t fn; uint16_t dx, bx, cx, seg, off; };
    for (const Pointer& c : {Pointer{0x02, 0x1234, 0x0025, 0x0010, 0x1237, 0x5},
                             Pointer{0x2C, 0xFFFF, 0x0010, 0, 0xFFFF, 0x10},
                             Pointer{0x02, 0xFFF0, 0x0100, 0x00FF, 0xFFFF, 0x10F}}) {
        r = {};
        r.ax = c.fn;
        r.dx = c.dx;
        r.bx = c.bx;
        r.cx = c.cx;
        pc.callFar(b.serviceEntry(), r);
        EXPECT_EQ(vpc::FarPtr(r.dx, r.ax), vpc::FarPtr(c.seg, c.off)) << std::hex << c.dx << ":" << c.bx;
    }
    // Free memory is DOS's largest block, and asking takes none of it.
    const int blocks = liveBlocks;
    r = {};
    r.ax = 0x003E;
    pc.callFar(b.serviceEntry(), r);
    EXPECT_EQ((uint32_t(r.dx) << 16) | r.ax, uint32_t(limitSeg - nextSeg) * 16);
    EXPECT_EQ(liveBlocks, blocks);

    r.ax = 0xFF10;
    EXPECT_EQ(errorOf([&] { pc.callFar(b.serviceEntry(), r); }), err::BadServiceNumber);
    r.ax = 0x0001;
    EXPECT_EQ(detailOf([&] { pc.callFar(b.serviceEntry(), r); }), "runtime function 01h");
}

}  // namespace
}  // namespace bind

namespace bind {
namespace {

TEST_F(ProgramFixture, RoutinesCallLikeFunctions) {
    Routine setTo7{b, "SETTO7"}, optional{b, "OPTIONAL"};
    Function<int64_t> twice{b, "TWICE"};
    Function<std::string> twiceText{b, "TWICE"};
    VarRef x = global(0, Kind::Short);
    setTo7(x);                                  // a variable: by address
    EXPECT_EQ(load(mem(), x), Value(7));
    EXPECT_EQ(twice(21), 42);
    // A value parameter left out is still the procedure's own variable of
    // its kind, holding what it held.
    EXPECT_EQ(b.call("TWICE", {Arg::omitted()}, Want::Integer), Value(42));
    EXPECT_EQ(twiceText(2.5), "5");
    VarRef s = global(8, Kind::String, 4);
    optional(s, Arg::omitted());                // trailing ones may be left out
    EXPECT_EQ(log, (std::vector<std::string>{"1", "-"}));
    EXPECT_EQ(setTo7.reference(), b.reference("SETTO7"));
}

}  // namespace
}  // namespace bind
