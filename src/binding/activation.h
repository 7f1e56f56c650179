// One call of a procedure as its body sees it: the parameters bound to
// the caller's variables or to the procedure's own copies, which of them
// were passed, the procedure's own variables, and its result.
//
// Parameters are numbered from 1.  The typed accessors (str, shortInt,
// strings, group ...) give views of the bound variable; an omitted
// by-address parameter used through them is run-time error 25, and a
// variable of another kind error 57, both reported where they happen:
// when the user goes on, the view is a neutral one (space.h).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "binding/arg.h"
#include "binding/arrays.h"
#include "binding/declarations.h"
#include "binding/views.h"
#include "platform/core/machine.h"

namespace bind {

class Binder;

class Activation {
public:
    Binder& binder() const { return binder_; }
    vpc::Machine& machine() const;
    vpc::Memory& memory() const;
    const Space& space() const;

    int declared() const { return int(params_.size()); }
    // Whether parameter i was passed.
    bool passed(int i) const;

    // ---- parameters as views ----
    StrRef str(int i) const;
    Byte byte(int i) const;
    Short shortInt(int i) const;
    Long longInt(int i) const;
    Real real(int i) const;
    // A group parameter seen through layout G (the variable must be at
    // least G's size).
    template <class G>
    G group(int i) const {
        VarRef v = typed(i, Kind::Group, G::bytes());
        if (v.size < G::bytes()) v = mismatch(i, Kind::Group, G::bytes());
        G g(space(), v.addr);
        if (space().isNeutral(v.addr)) g.clear();   // its strings blank, its numbers 0
        return g;
    }
    // An array parameter with the bounds of the caller's array; an omitted
    // one has no elements.
    ArrayView<StrRef> strings(int i) const { return array<StrRef>(i); }
    template <class E>
    ArrayView<E> array(int i) const {
        ArrayRef a = arrayParam(i, E::kKind);
        return ArrayView<E>(space(), a.first.addr, a.count, a.stride);
    }
    // The id of a screen or file parameter in the runtime's structure
    // table; 0 for one that was not passed (after error 25).
    uint32_t structure(int i, Kind k) const;

    // ---- parameters through the conversion rules ----
    // The variable parameter i is bound to: the caller's variable for a
    // by-address parameter, the procedure's own copy for a value one.
    VarRef ref(int i) const;
    Var var(int i) const { return Var(memory(), ref(i)); }
    Value get(int i) const { return load(memory(), ref(i)); }
    void set(int i, const Value& v) { store(memory(), ref(i), v); }
    // Parameter i as an argument for another call: an omitted parameter
    // arrives omitted, a by-address one as the same variable.
    Arg arg(int i) const;

    // The procedure's own variables (declared with its code), kept from
    // one call to the next and shared by recursive calls.
    template <class L>
    L locals() const {
        if (L::bytes() > localsSize_) throw std::logic_error("a procedure's own variables seen through a larger layout");
        return L(space(), locals_);
    }
    // A variable of the module's untyped data (offsets from its start).
    VarRef data(uint16_t offset, Kind kind, uint16_t size = 0) const {
        return VarRef{kind, dataArea_ + offset, size ? size : sizeOf(kind)};
    }
    uint32_t dataArea() const { return dataArea_; }

    // A function's result (converted to its declared kind on return).
    void result(const Value& v) { result_ = v; }

private:
    friend class Binder;
    struct Param {
        ParamDecl decl;
        bool passed = false;
        VarRef bound;      // what ref() gives
        bool isArray = false;
        ArrayRef array;    // the array it is bound to
        Arg asArg = Arg::omitted();
    };
    explicit Activation(Binder& b) : binder_(b) {}

    const Param& param(int i) const;
    // Parameter i as a variable of kind `want`, or the error reported and
    // a neutral variable of `bytes`.
    VarRef typed(int i, Kind want, uint32_t bytes) const;
    VarRef mismatch(int i, Kind want, uint32_t bytes) const;
    ArrayRef arrayParam(int i, Kind element) const;

    Binder& binder_;
    std::vector<Param> params_;
    uint32_t dataArea_ = 0;
    uint32_t locals_ = 0;
    uint32_t localsSize_ = 0;
    Value result_;
};

}  // namespace bind
