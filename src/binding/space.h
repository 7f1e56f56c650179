// The program's data space: the PC's memory its variables live in, and
// what happens when a view of them finds a run-time error.
//
// A view reports the error here where it happens (an array subscript out
// of range, an omitted parameter used); the runtime shows it in its stop
// box.  When the user presses Enter the program goes on at that point:
// the view carries on with a neutral variable that holds its kind's empty
// value (blanks, zeros) and whose writes reach nothing of the program's.
// Esc ends the program from inside the report.
#pragma once

#include <cstdint>
#include <functional>

#include "binding/error_codes.h"
#include "binding/variable.h"
#include "platform/core/memory.h"

namespace bind {

// Thrown when the user chose to go on after an error that left nothing to
// go on with (a neutral variable larger than the neutral area): the
// innermost call ends quietly, as if it had returned.
struct CallAbandoned {};

class Space {
public:
    using Handler = std::function<void(const RunTimeError&)>;

    explicit Space(vpc::Memory& m) : m_(&m) {}
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    vpc::Memory& memory() const { return *m_; }

    // Who shows a run-time error: returns for the program to go on, throws
    // to end it.  Without one, fail() throws the error itself.
    void setHandler(Handler h) { handler_ = std::move(h); }
    bool hasHandler() const { return bool(handler_); }

    // Reports `e` where it happened; returns when the program goes on.
    void fail(const RunTimeError& e) const;

    // A variable of `kind` and `bytes` holding the kind's empty value, for
    // a view to go on with after fail() returned.  Throws CallAbandoned
    // when the neutral area is smaller.
    VarRef neutral(Kind kind, uint32_t bytes) const;
    bool isNeutral(uint32_t linear) const { return neutralBytes_ != 0 && linear == neutralAt_; }
    // Where neutral variables lie (the program image provides the area).
    void setNeutralArea(uint32_t linear, uint32_t bytes) {
        neutralAt_ = linear;
        neutralBytes_ = bytes;
    }

private:
    vpc::Memory* m_;
    Handler handler_;
    uint32_t neutralAt_ = 0, neutralBytes_ = 0;
};

}  // namespace bind
