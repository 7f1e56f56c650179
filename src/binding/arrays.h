// Arrays of the program's data, indexed from 1.
//
// ArrayView<E> views `count` elements of type E (a view type of views.h
// or a group) `elementSize` bytes apart: the caller's array as a
// parameter sees it (the editor takes its line width and line count from
// it).  Array<E, N> is the same as a field of a declared layout.
//
// An index outside 1..count is run-time error 21, reported where it
// happens (space.h); when the user goes on, the element is a neutral one
// that reads as empty and keeps nothing.
#pragma once

#include <cstdint>
#include <string>

#include "binding/layout.h"
#include "binding/variable.h"
#include "binding/views.h"

namespace bind {

template <class E>
class ArrayView {
public:
    ArrayView(const Space& s, uint32_t address, uint16_t count, uint16_t elementSize)
        : s_(&s), addr_(address), count_(count), stride_(elementSize) {}

    uint16_t count() const { return count_; }
    uint16_t elementSize() const { return stride_; }

    E operator[](long index) const {
        if (index >= 1 && index <= count_) [[likely]]
            return E::bindAt(*s_, addr_ + uint32_t(index - 1) * stride_, stride_);
        return outOfRange(index);
    }

    constexpr uint32_t address() const { return addr_; }
    constexpr uint32_t bytes() const { return uint32_t(count_) * stride_; }
    // The array for calls and screens (a memo field's lines).
    ArrayRef ref() const {
        uint16_t elementBytes = isNumeric(E::kKind) ? sizeOf(E::kKind) : stride_;
        return ArrayRef{VarRef{E::kKind, addr_, elementBytes}, count_, stride_};
    }

protected:
    constexpr ArrayView(const Space* s, uint32_t address, uint16_t count, uint16_t elementSize)
        : s_(s), addr_(address), count_(count), stride_(elementSize) {}

private:
    E outOfRange(long index) const {
        s_->fail(RunTimeError(err::SubscriptOutOfRange,
                              "index " + std::to_string(index) + " of 1.." + std::to_string(count_)));
        E element = E::bindAt(*s_, s_->neutral(E::kKind, stride_).addr, stride_);
        if constexpr (isGroup<E>) element.clear();   // its strings blank, its numbers 0
        return element;
    }

    const Space* s_;
    uint32_t addr_;
    uint16_t count_;
    uint16_t stride_;
};

namespace detail {
template <class E>
constexpr uint16_t elementBytes() {
    if constexpr (isGroup<E>) return uint16_t(E::bytes());
    else return E::kBytes;
}
}  // namespace detail

// N elements of E as a field.  Strings and numbers may take one initial
// value for every element, or a list of one per element; the elements of
// an array of groups take their own fields' initial values.
template <class E, uint16_t N>
class Array : public ArrayView<E> {
    static_assert(N >= 1, "an array has at least one element");
    static constexpr uint16_t kStride = detail::elementBytes<E>();

public:
    constexpr Array(Place p)   // NOLINT
        : ArrayView<E>(p.space(), placed(p, Initial{}), N, kStride) {}
    constexpr Array(Place p, int64_t each) requires(isNumeric(E::kKind))
        : ArrayView<E>(p.space(), placed(p, Initial::of(each)), N, kStride) {}
    template <size_t M>
    constexpr Array(Place p, const char (&each)[M]) requires(E::kKind == Kind::String)
        : ArrayView<E>(p.space(), placed(p, Initial::ofText({each, M - 1})), N, kStride) {}
    template <size_t M>
    constexpr Array(Place p, const int (&list)[M]) requires(isNumeric(E::kKind))
        : ArrayView<E>(p.space(), placed(p, Initial::each(list)), N, kStride) {}
    template <size_t M>
    constexpr Array(Place p, const std::string_view (&list)[M]) requires(E::kKind == Kind::String)
        : ArrayView<E>(p.space(), placed(p, Initial::each(list)), N, kStride) {}

    Array(const Array&) = default;
    Array& operator=(const Array&) = delete;

private:
    static constexpr uint32_t placed(const Place& p, const Initial& initial) {
        if constexpr (isGroup<E>) {
            return p.groups<E>(N);
        } else {
            return p.variable(E::kKind, kStride, N, initial);
        }
    }
};

}  // namespace bind
