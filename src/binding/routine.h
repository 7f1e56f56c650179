// A routine of the procedure table, resolved once at start-up and then
// called like a C++ function, so the program's one-line typed wrappers
// read like the calls they stand for:
//
//     bind::Routine qvedit{binder, "QVEDIT"};
//     void editMemo(VarRef lines, int field) { qvedit(lines, field); }
//
// A variable argument (a VarRef) is passed as the variable, so a
// by-address parameter reaches it; any other value is passed as a
// constant; bind::Arg passes as it is (omitted, a structure).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "binding/binder.h"

namespace bind {

inline Arg argOf(const VarRef& v) { return Arg::var(v); }
inline Arg argOf(const Arg& a) { return a; }
inline Arg argOf(Value v) { return Arg::value(std::move(v)); }

class Routine {
public:
    Routine(Binder& b, std::string_view name) : binder_(&b), ref_(b.reference(name)) {}

    uint16_t reference() const { return ref_; }

    // A call as a procedure (a function's result is dropped).
    template <class... A>
    void operator()(A&&... args) const {
        binder_->call(ref_, {argOf(std::forward<A>(args))...});
    }
    // A call whose result the caller wants, in that kind.
    template <class... A>
    Value as(Want want, A&&... args) const {
        return binder_->call(ref_, {argOf(std::forward<A>(args))...}, want);
    }

private:
    Binder* binder_;
    uint16_t ref_;
};

}  // namespace bind
