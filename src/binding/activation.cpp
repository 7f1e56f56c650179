// A procedure's view of its call; see activation.h.
#include "binding/activation.h"

#include "binding/binder.h"
#include "platform/core/fault.h"

namespace bind {

namespace {

// Strings and groups stand in for each other in both directions; every other kind must match
// exactly, so a Short variable is not accepted where a Long view would touch four bytes.
bool fitsKind(Kind want, Kind have) {
    auto text = [](Kind k) { return k == Kind::String || k == Kind::Group; };
    return want == have || (text(want) && text(have));
}

std::string parameter(int i) { return "parameter " + std::to_string(i); }

}  // namespace

vpc::Machine& Activation::machine() const { return binder_.machine(); }
vpc::Memory& Activation::memory() const { return binder_.machine().memory(); }
const Space& Activation::space() const { return binder_.space(); }

// The check must come before the subtraction: parameter 1 lives at index 0, and a number outside
// 1..declared() raises a platform fault, not a run-time error of the program.
const Activation::Param& Activation::param(int i) const {
    if (i < 1 || i > declared())
        throw vpc::PlatformFault("a procedure asked for " + parameter(i) + " of " + std::to_string(declared()));
    return params_[size_t(i - 1)];
}

// An out-of-range number gives false here, where param() would throw.
bool Activation::passed(int i) const { return i >= 1 && i <= declared() && params_[size_t(i - 1)].passed; }

VarRef Activation::ref(int i) const {
    const Param& p = param(i);
    // Only an omitted by-address parameter has no variable to give. An omitted value parameter
    // goes on to the last line, because bindParameter has already bound it to the procedure's own
    // slot.
    if (!p.passed && p.decl.byAddress) {
        uint32_t bytes = isNumeric(p.decl.kind) ? sizeOf(p.decl.kind) : 255;
        space().fail(RunTimeError(err::ParameterNotPassed, parameter(i)));
        return space().neutral(p.decl.kind, bytes);
    }
    return p.bound;
}

VarRef Activation::typed(int i, Kind want, uint32_t bytes) const {
    const Param& p = param(i);
    if (!p.passed && p.decl.byAddress) {
        space().fail(RunTimeError(err::ParameterNotPassed, parameter(i)));
        return space().neutral(want, bytes);
    }
    // An any-kind parameter can be bound to a variable of whatever kind the caller had, so the
    // kind is tested at each use.
    if (!fitsKind(want, p.bound.kind)) return mismatch(i, want, bytes);
    return p.bound;
}

// group() also comes here when a variable of the right kind is smaller than the layout.
VarRef Activation::mismatch(int i, Kind want, uint32_t bytes) const {
    space().fail(RunTimeError(err::ParameterTypeMismatch, parameter(i)));
    return space().neutral(want, bytes);
}

// The 255 sizes only the neutral variable; a bound one keeps its own length.
StrRef Activation::str(int i) const {
    VarRef v = typed(i, Kind::String, 255);
    return StrRef(memory(), v.addr, v.size);
}

// The numeric views convert nothing, so the bound kind must be exact; the byte counts serve the
// neutral variable.
Byte Activation::byte(int i) const { return Byte(memory(), typed(i, Kind::Byte, 1).addr); }
Short Activation::shortInt(int i) const { return Short(memory(), typed(i, Kind::Short, 2).addr); }
Long Activation::longInt(int i) const { return Long(memory(), typed(i, Kind::Long, 4).addr); }
Real Activation::real(int i) const { return Real(memory(), typed(i, Kind::Real, 8).addr); }

ArrayRef Activation::arrayParam(int i, Kind element) const {
    const Param& p = param(i);
    if (!p.passed) {
        space().fail(RunTimeError(err::ParameterNotPassed, parameter(i)));
        // With a count of 0 every index is out of range, so each access ends in ArrayView's own
        // error path.
        return ArrayRef{VarRef{element, space().neutral(element, 1).addr, 0}, 0, 1};
    }
    if (!p.isArray || !fitsKind(element, p.array.first.kind)) {
        space().fail(RunTimeError(err::ParameterTypeMismatch, parameter(i)));
        return ArrayRef{VarRef{element, space().neutral(element, 1).addr, 0}, 0, 1};
    }
    return p.array;
}

uint32_t Activation::structure(int i, Kind k) const {
    const Param& p = param(i);
    if (!p.passed) {
        space().fail(RunTimeError(err::ParameterNotPassed, parameter(i)));
        return 0;
    }
    if (p.bound.kind != k) {
        space().fail(RunTimeError(err::ParameterTypeMismatch, parameter(i)));
        return 0;
    }
    // For a structure the address field carries its id in the structure table, not a place in
    // memory.
    return p.bound.addr;
}

// Hands on what bindParameter kept in asArg. A value parameter goes on as a variable, so the next
// procedure can change this one's copy but not the original caller's data.
Arg Activation::arg(int i) const {
    if (i < 1 || i > declared()) return Arg::omitted();
    const Param& p = params_[size_t(i - 1)];
    return p.passed ? p.asArg : Arg::omitted();
}

}  // namespace bind
