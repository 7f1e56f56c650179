// Extension modules as their native code sees them: the hook helper
// (chain, and compare-and-restore with another hook on top), entry
// points, bounds-checked data, the typed client of the service entry,
// and the temporaries a module may write into.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding/binder.h"
#include "binding/code.h"
#include "binding/service_client.h"
#include "binding/views.h"
#include "binding_fixture.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace bind {
namespace {

constexpr uint8_t kVector = 0x60;

struct HookData : Group<HookData> {
    using Group::Group;
    Far SAVED{this};
    Short TICKS{this, 10};
};

struct Larger : Group<Larger> {
    using Group::Group;
    Bytes<64> ALL{this};
};

using RoutineKind = layout::RoutineKind;

struct ModuleFixture : testing::BindingFixture {
    Binder b{pc};
    std::vector<std::string> log;
    VarRef slot, slot2;   // what WRITE's (and WRITE2's) slots held

    ModuleFixture() {
        Code code;
        code.extension("HOOK.BIN")
            .data<HookData>()
            .entry("TICK",
                   [this](Module& m, vpc::Regs& r) {
                       HookData d = m.data<HookData>();
                       ++d.TICKS;
                       log.push_back("tick");
                       m.chain(d.SAVED, r);
                   })
            // WRITE(text): writes its slot full and a terminator after it,
            // as a module that takes the slot's length at its word may.
            .procedure("WRITE", [this](ExtensionCall& c) {
                slot = c.slot(1);
                c.memory().fill(slot.addr, 'w', slot.size);
                c.memory().write8(slot.addr + slot.size, 0);
            })
            // WRITE2(a, b): the same for two slots, each checked to arrive
            // holding exactly its value and zeros after it.
            .procedure("WRITE2", [this](ExtensionCall& c) {
                slot = c.slot(1);
                slot2 = c.slot(2);
                for (const VarRef& v : {slot, slot2}) {
                    EXPECT_EQ(c.memory().read8(v.addr + v.size), 0) << "a temporary not zeroed past its value";
                    c.memory().fill(v.addr, 'w', v.size);
                    c.memory().write8(v.addr + v.size, 0);
                }
            });
        Table table{{"HOOK.BIN",
                     true,
                     {{"WRITE", RoutineKind::ExtensionProcedure, {SlotType::String}},
                      {"WRITE2", RoutineKind::ExtensionProcedure, {SlotType::String, SlotType::String}}}}};
        b.build(code.join(table), 0);
        pc.setVector(kVector, native("original"));
    }
    Module& module() { return b.module("HOOK.BIN"); }
    HookData data() { return module().data<HookData>(); }
    // A handler outside the module that logs `name` and chains to `next`.
    vpc::FarPtr native(const std::string& name, vpc::FarPtr next = {}) {
        uint16_t seg = pc.allocateSystemSegment(1);
        return pc.defineNative(vpc::FarPtr(seg, 0), [this, name, next](vpc::Regs& r) {
            log.push_back(name);
            if (!next.isNull()) pc.callFar(next, r);
        });
    }
    std::vector<std::string> raise() {
        log.clear();
        vpc::Regs r;
        pc.interrupt(kVector, r);
        return log;
    }
};

TEST_F(ModuleFixture, AHookChainsAndComesOutOnlyWhileTheVectorIsStillItsOwn) {
    const vpc::FarPtr original = pc.vector(kVector);
    EXPECT_TRUE(module().hook(kVector, "TICK", data().SAVED));
    EXPECT_EQ(data().SAVED.get(), original);
    EXPECT_EQ(raise(), (std::vector<std::string>{"tick", "original"}));
    EXPECT_EQ(data().TICKS, 11);   // from its initial value
    // Hooking again saves nothing: the module would chain to itself.
    EXPECT_FALSE(module().hook(kVector, "TICK", data().SAVED));
    EXPECT_EQ(raise(), (std::vector<std::string>{"tick", "original"}));

    // Another program hooks on top: the module must not take the vector
    // from under it, and the chain stays whole.
    const vpc::FarPtr ours = pc.vector(kVector);
    pc.setVector(kVector, native("other", ours));
    EXPECT_FALSE(module().unhook(kVector, data().SAVED));
    EXPECT_EQ(raise(), (std::vector<std::string>{"other", "tick", "original"}));
    // Once the other one is gone, the module's own vector comes out.
    pc.setVector(kVector, ours);
    EXPECT_TRUE(module().unhook(kVector, data().SAVED));
    EXPECT_EQ(pc.vector(kVector), original);
    EXPECT_TRUE(data().SAVED.get().isNull());
    EXPECT_FALSE(module().unhook(kVector, data().SAVED));   // nothing saved: nothing to restore
    EXPECT_EQ(raise(), (std::vector<std::string>{"original"}));
}

TEST_F(ModuleFixture, EntriesAndDataStayInsideTheModule) {
    Module& m = module();
    EXPECT_TRUE(m.contains(m.entry("TICK")));
    EXPECT_FALSE(m.contains(pc.vector(kVector)));
    EXPECT_THROW(m.entry("TOCK"), std::logic_error);
    EXPECT_EQ(m.dataSize(), HookData::bytes());
    EXPECT_THROW(m.data<Larger>(), std::logic_error);            // a layout larger than the data
    EXPECT_THROW(m.data(4, Kind::Long), std::logic_error);       // a variable past its end
    EXPECT_EQ(m.data(4, Kind::Short).addr, data().TICKS.address());
}

TEST_F(ModuleFixture, TemporariesAreAtLeastWhatCallersMayRelyOn) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a short constant", "ab"},                       // 281 bytes
        {"a constant longer than 281", std::string(300, 'x')},
    };
    for (const Case& c : cases) {
        requests.clear();
        // WRITE fills its slot and a terminator; a second call's
        // temporary takes the same room again, and must find it zeroed.
        b.call("WRITE", {Arg::value(c.text)});
        const VarRef first = slot;
        EXPECT_EQ(first.size, c.text.size()) << c.what;
        EXPECT_EQ(first.addr % 16, 0u) << c.what;          // at the start of its own paragraph
        b.call("WRITE2", {Arg::value(c.text), Arg::value(c.text)});
        // Slots are filled from the last: the second temporary lies below
        // the first, with room for the value and a terminator, and 281 at least.
        EXPECT_GE(slot.addr - slot2.addr, std::max<size_t>(281, c.text.size() + 1)) << c.what;
        EXPECT_EQ(slot2.addr, first.addr) << c.what;        // the stack's room used again
        EXPECT_TRUE(requests.empty()) << c.what;             // no DOS call for a temporary
    }
}

TEST_F(ModuleFixture, TheServiceClientSpeaksTheEntrysProtocol) {
    ServiceClient svc = module().services();
    svc.setError(999, "no dictionary");
    EXPECT_EQ(load(pc.memory(), b.errorCode()), Value(999));
    EXPECT_EQ(pc.memory().readString(b.messageText().addr, 256), "no dictionary");
    EXPECT_EQ(svc.errorCode(), 999);
    svc.errorCode() = 0;
    EXPECT_EQ(load(pc.memory(), b.errorCode()), Value(0));

    // The text screen's segment follows the video mode when it is asked for.
    const uint32_t mode = vpc::memory_map::bda(vpc::bda::kVideoMode);
    pc.memory().write8(mode, 7);
    EXPECT_EQ(svc.textSegment(), 0xB000);
    pc.memory().write8(mode, 3);
    EXPECT_EQ(svc.textSegment(), 0xB800);

    // Copy goes forwards as a string move does; move keeps overlapping
    // sources whole; fill.
    auto at = [&](uint16_t off) { return vpc::FarPtr(0x2000, off); };
    auto text = [&](uint16_t off, size_t n) {
        std::string s(n, '\0');
        pc.memory().read(at(off).linear(), s.data(), n);
        return s;
    };
    pc.memory().write(at(0).linear(), "abcdef", 6);
    svc.copy(at(1), at(0), 5);
    EXPECT_EQ(text(0, 6), "aaaaaa");
    pc.memory().write(at(0).linear(), "abcdef", 6);
    svc.move(at(1), at(0), 5);
    EXPECT_EQ(text(0, 6), "aabcde");
    svc.fill(at(2), '-', 3);
    EXPECT_EQ(text(0, 6), "aa---e");
    const uint32_t free = svc.largestFree();
    auto seg = svc.allocate(100);
    ASSERT_TRUE(seg);
    EXPECT_LT(svc.largestFree(), free);
    svc.free(*seg);

    // An unknown variable is error 63 where it is asked for; going on, the
    // module gets the neutral area, never address 0.
    std::vector<std::string> errors;
    b.setErrorHandler([&](const RunTimeError& e) { errors.push_back(e.what()); });
    vpc::FarPtr unknown = svc.variable(0x10);
    EXPECT_FALSE(unknown.isNull());
    EXPECT_TRUE(b.space().isNeutral(unknown.linear()));
    EXPECT_EQ(errors, (std::vector<std::string>{"Error 63: Bad Runtime Service Number (runtime variable 10h)"}));
}

}  // namespace
}  // namespace bind
