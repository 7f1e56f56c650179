// Routines of the procedure table called like C++ functions, each
// resolved once at start-up: the program's one calling idiom.
//
//     bind::Routine info{binder, "INFO"};
//     bind::Function<int64_t> lengthOf{binder, "LENGTHOF"};
//     info(file, screen);
//     int64_t n = lengthOf(g.NAME);
//
// An argument that is a view (views.h, arrays.h, a group) passes the
// variable or the array itself, so a by-address parameter reaches it; a
// plain C++ value passes as a constant; a bind::Arg as it is (omitted).
// Other layers add arguments of their own types with an argOf found next
// to the type (the runtime's files and screens).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/binder.h"

namespace bind {

template <class V>
concept VariableView = requires(const V& v) {
    { v.ref() } -> std::same_as<VarRef>;
};
template <class V>
concept ArrayOfVariables = requires(const V& v) {
    { v.ref() } -> std::same_as<ArrayRef>;
};

inline Arg argOf(const Arg& a) { return a; }
inline Arg argOf(const VarRef& v) { return Arg::var(v); }
inline Arg argOf(const ArrayRef& a) { return Arg::array(a); }
template <VariableView V>
Arg argOf(const V& v) {
    return Arg::var(v.ref());
}
template <ArrayOfVariables V>
Arg argOf(const V& v) {
    return Arg::array(v.ref());
}
inline Arg argOf(Value v) { return Arg::value(std::move(v)); }
inline Arg argOf(const char* text) { return Arg::value(Value(text)); }
inline Arg argOf(std::string_view text) { return Arg::value(Value(text)); }
inline Arg argOf(const std::string& text) { return Arg::value(Value(text)); }
template <class N>
    requires std::is_arithmetic_v<N>
Arg argOf(N n) {
    if constexpr (std::is_floating_point_v<N>) return Arg::value(Value(double(n)));
    else return Arg::value(Value(int64_t(n)));
}

// A procedure (or a function whose result is not wanted).
class Routine {
public:
    Routine(Binder& b, std::string_view name) : binder_(&b), ref_(b.reference(name)) {}

    uint16_t reference() const { return ref_; }

    template <class... A>
    void operator()(const A&... args) const {
        binder_->call(ref_, {argOf(args)...});
    }

private:
    Binder* binder_;
    uint16_t ref_;
};

// A function whose result comes as R: an integer type, double or
// std::string.
template <class R>
class Function {
public:
    Function(Binder& b, std::string_view name) : binder_(&b), ref_(b.reference(name)) {}

    uint16_t reference() const { return ref_; }

    template <class... A>
    R operator()(const A&... args) const {
        if constexpr (std::is_same_v<R, std::string>) {
            return binder_->call(ref_, {argOf(args)...}, Want::String).asString();
        } else if constexpr (std::is_floating_point_v<R>) {
            return R(binder_->call(ref_, {argOf(args)...}, Want::Real).asReal());
        } else {
            static_assert(std::is_integral_v<R>, "a function's result is an integer, a real or a string");
            return R(binder_->call(ref_, {argOf(args)...}, Want::Integer).asInteger());
        }
    }

private:
    Binder* binder_;
    uint16_t ref_;
};

}  // namespace bind
