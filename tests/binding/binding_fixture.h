// A machine with just enough DOS for the binder: INT 21h 48h/49h over a
// simple bump allocator that can be told to run out of memory.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "binding/binder.h"
#include "platform/core/machine.h"
#include "support/fake_frontend.h"

namespace bind::testing {

struct BindingFixture : ::testing::Test {
    vpc::testing::FakeFrontend fe;
    vpc::Machine pc{fe, vpc::Settings{}};
    uint16_t nextSeg = 0x1000;
    uint16_t limitSeg = 0x9000;
    int frees = 0;
    int liveBlocks = 0;
    std::vector<uint16_t> requests;   // paragraphs of every allocation asked for

    BindingFixture() {
        uint16_t seg = pc.allocateSystemSegment(1);
        pc.setVector(0x21, pc.defineNative(vpc::FarPtr(seg, 0), [this](vpc::Regs& r) {
            if (r.ah() == 0x48) {
                requests.push_back(r.bx);
                if (uint32_t(nextSeg) + r.bx > limitSeg) {
                    r.ax = 8;
                    r.bx = uint16_t(limitSeg - nextSeg);
                    r.setCarry(true);
                    return;
                }
                r.ax = nextSeg;
                nextSeg = uint16_t(nextSeg + r.bx);
                ++liveBlocks;
                r.setCarry(false);
            } else if (r.ah() == 0x49) {
                ++frees;
                --liveBlocks;
                r.setCarry(false);
            } else {
                pc.unhandled(r, "test DOS");
            }
        }));
    }
};

}  // namespace bind::testing
