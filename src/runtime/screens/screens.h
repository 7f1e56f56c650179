// The runtime's screen services in one place: the open screens with their
// fields (ScreenStack) and the field loop that runs on the current one
// (FieldLoop).  The runtime owns one; procedures reach it through it.
#pragma once

#include "runtime/screens/field_loop.h"
#include "runtime/screens/screen_stack.h"

namespace rt {

struct Screens {
    explicit Screens(Runtime& rt) : stack(rt), loop(rt, stack) {}

    ScreenStack stack;
    FieldLoop loop;
};

}  // namespace rt
