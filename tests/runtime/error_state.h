// The runtime's one error state as the tests of the runtime's services
// read it: a binder laid out with no program, whose error code and
// message text (service variables 1Dh and 5Ah) every operation leaves.
#pragma once

#include <string>

#include "binding/binder.h"
#include "binding/value.h"
#include "binding/variable.h"
#include "platform/core/machine.h"

namespace rt::testing {

struct ErrorState {
    explicit ErrorState(vpc::Machine& m) : machine(m), binder(m) { binder.build({}, 16); }

    int code() const { return int(bind::load(machine.memory(), binder.errorCode()).asInteger()); }
    std::string text() const { return bind::Var(machine.memory(), binder.messageText()).clipped(); }
    // Something earlier left in the state, so a test sees it replaced.
    void stale() { binder.setError(99, "stale"); }

    vpc::Machine& machine;
    bind::Binder binder;
};

}  // namespace rt::testing
