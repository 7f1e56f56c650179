// An argument at a call site: a variable of the caller, a value, an
// array, a structure (screen or file) or nothing (an omitted argument).
#pragma once

#include <cstdint>
#include <utility>

#include "binding/value.h"
#include "binding/variable.h"

namespace bind {

class Arg {
public:
    enum class Type { Variable, Value, Omitted, Structure, Array };

    // A variable of the caller (`writable` false for a constant's storage).
    static Arg var(const VarRef& v, bool writable = true) { return Arg(Type::Variable, v, {}, writable); }
    static Arg value(Value v) { return Arg(Type::Value, {}, std::move(v), false); }
    static Arg omitted() { return Arg(Type::Omitted, {}, {}, false); }
    // A screen or file: `id` names it in the runtime's structure table.
    static Arg structure(Kind k, uint32_t id) { return Arg(Type::Structure, VarRef{k, id, 0}, {}, false); }
    // The caller's array, whole.
    static Arg array(const ArrayRef& a) {
        Arg arg(Type::Array, a.first, {}, true);
        arg.array_ = a;
        return arg;
    }

    Type type() const { return type_; }
    const VarRef& variable() const { return var_; }
    const ArrayRef& arrayRef() const { return array_; }
    bool writable() const { return writable_; }
    // An array as one variable: its bytes as a group.
    VarRef wholeArray() const { return VarRef::group(array_.first.addr, uint16_t(uint32_t(array_.count) * array_.stride)); }
    // The argument's value (a variable's current contents; an array's bytes).
    Value valueIn(const vpc::Memory& m) const {
        if (type_ == Type::Variable) return load(m, var_);
        if (type_ == Type::Array) return load(m, wholeArray());
        return value_;
    }

private:
    Arg(Type t, VarRef v, Value val, bool w) : type_(t), var_(v), value_(std::move(val)), writable_(w) {}
    Type type_;
    VarRef var_;
    Value value_;
    bool writable_;
    ArrayRef array_;
};

}  // namespace bind
