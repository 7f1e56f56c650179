// Declared layouts: one declaration per global group, module data area,
// procedure's own variables or record, from which both the compiler and
// the program image take everything they need.
//
// A layout is a struct of typed views (views.h, arrays.h), each a field
// declared in order; offsets follow from the order, so no code names a
// number for them:
//
//     struct Selection : bind::Group<Selection, 14> {
//         using Group::Group;
//         bind::Short EXTENDING{this};
//         bind::Short BLOCKDIR{this, 1};          // initial value 1
//         bind::Array<bind::Short, 4> UNITS{this};
//         bind::Short SPARE{this};
//     };
//
// The struct itself is the view: bound to an address in the PC's memory
// (Selection s{space, address}), its members read and write the bytes
// there.  The same struct constructed at compile time describes the
// layout (kLayout<Selection>: every field's kind, offset, size and
// initial value), and that description is checked there: a field pinned
// with at(offset) must fall on that offset, an overlay (over(field))
// must stay inside what it views, and the fields must fill a declared
// size exactly (a group declared with size 0 takes what its fields
// take).  A failed check is a compile error naming the field and the
// rule (one of the functions in layout_error below).  The checks run
// whenever a layout is bound or laid out, and the declarer's own
// static_assert(kLayout<T>.size == N) states a size where a reader
// should see it.
//
// Nested groups are fields too; an array of groups describes each
// element's fields.  A field may take one initial value, or (in an array
// of groups, or as an array itself) a list of one value per element.
// Fields of records can be named (named("FX:CODE")) for the data-file
// declaration built from the same layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "binding/kinds.h"
#include "binding/space.h"

namespace bind {

class GroupBase;

// The rules a layout is checked against.  Called only when a rule is
// broken: at compile time that is the error, at run time they throw
// std::logic_error.
namespace layout_error {
void fieldIsNotAtItsDeclaredOffset();
void fieldsGoPastTheDeclaredSize();
void fieldsDoNotFillTheDeclaredSize();
void overlayGoesPastWhatItViews();
void initialTextLongerThanTheString();
void listOfInitialValuesDoesNotMatchTheElements();
}  // namespace layout_error

// What a field holds when the image is built, and after reset().
struct Initial {
    enum class Type : uint8_t { Empty, Number, Real, Text, Numbers, Texts };
    Type type = Type::Empty;
    int64_t number = 0;
    double real = 0;
    std::string_view text;
    const int* numbers = nullptr;               // a list: one per element
    const std::string_view* texts = nullptr;
    uint32_t listSize = 0;

    static constexpr Initial of(int64_t v) {
        Initial i;
        i.type = Type::Number;
        i.number = v;
        return i;
    }
    static constexpr Initial ofReal(double v) {
        Initial i;
        i.type = Type::Real;
        i.real = v;
        return i;
    }
    static constexpr Initial ofText(std::string_view t) {
        Initial i;
        i.type = Type::Text;
        i.text = t;
        return i;
    }
    template <size_t N>
    static constexpr Initial each(const int (&list)[N]) {
        Initial i;
        i.type = Type::Numbers;
        i.numbers = list;
        i.listSize = N;
        return i;
    }
    template <size_t N>
    static constexpr Initial each(const std::string_view (&list)[N]) {
        Initial i;
        i.type = Type::Texts;
        i.texts = list;
        i.listSize = N;
        return i;
    }

    constexpr bool isList() const { return type == Type::Numbers || type == Type::Texts; }
    // Element k of a list as a value of its own.
    constexpr Initial element(uint32_t k) const {
        return type == Type::Numbers ? of(numbers[k]) : ofText(texts[k]);
    }
};

// One variable of a described layout.  A nested group is listed as its
// fields; an array of numbers or strings once, with its count.
struct FieldInfo {
    std::string_view name;     // a record field's name; empty for the others
    Kind kind = Kind::Group;   // of one element; Group for raw bytes
    uint32_t offset = 0;       // from the start of the described group
    uint16_t size = 0;         // bytes of one element
    uint16_t count = 1;        // elements
    bool overlay = false;      // views bytes that another field declares
    Initial initial;

    constexpr uint32_t bytes() const { return uint32_t(size) * count; }
};

// Collects the fields of a layout being described at compile time.
class Describer {
public:
    constexpr Describer(FieldInfo* out, size_t capacity) : out_(out), capacity_(capacity) {}
    constexpr void add(const FieldInfo& f) {
        if (count_ < capacity_) out_[count_] = f;
        ++count_;
    }
    constexpr size_t count() const { return count_; }
    // Ends the description of `top`: its size.
    constexpr uint32_t finish(GroupBase& top);

private:
    FieldInfo* out_;
    size_t capacity_;
    size_t count_ = 0;
};

// The argument that constructs a group to describe it.
struct Describing {
    Describer* describer;
};

// Where a field being declared goes: by default the next free byte of
// the group under construction (`Short X{this}`), else what at(),
// over() or named() of the group said.
class Place {
public:
    constexpr Place(GroupBase* group) : group_(group) {}   // NOLINT: `this` is the usual place

    // A record field's name.
    constexpr Place named(std::string_view name) const {
        Place p = *this;
        p.name_ = name;
        return p;
    }

    // ---- for the views' constructors ----
    // The memory of a bound group; nullptr while describing.
    constexpr vpc::Memory* memory() const;
    constexpr const Space* space() const;
    // Places a variable of `kind` (an array of `count` of them) and
    // describes it; its address.
    constexpr uint32_t variable(Kind kind, uint16_t size, uint16_t count, const Initial& initial) const;
    // Places an array of `count` groups of type E; its address.
    template <class E>
    constexpr uint32_t groups(uint16_t count) const;

private:
    friend class GroupBase;
    enum class How : uint8_t { Next, At, Over, Element };

    GroupBase* group_;
    How how_ = How::Next;
    uint32_t offset_ = 0;   // At: where the field must be; Over, Element: where it is
    uint32_t limit_ = 0;    // Over: the end of the bytes it may view
    std::string_view name_;
    uint16_t element_ = 0, elements_ = 0;   // Element: which of how many
};

// What every group has; see Group below.
class GroupBase {
public:
    uint32_t address() const { return base_; }
    const Space& space() const { return *space_; }
    // Groups are not assigned as wholes; copyFrom copies their bytes.
    GroupBase& operator=(const GroupBase&) = delete;

protected:
    constexpr GroupBase(const Space* s, uint32_t address, uint32_t declared)
        : space_(s), base_(address), declared_(declared) {}
    constexpr GroupBase(Describing d, uint32_t declared) : describer_(d.describer), declared_(declared) {}
    constexpr GroupBase(const Place& p, uint32_t declared);
    // A copy views the same bytes.
    GroupBase(const GroupBase& o) : space_(o.space_), base_(o.base_), declared_(o.declared_) {}
    ~GroupBase() = default;

    // ---- places for the fields being declared ----
    // The field must fall at `offset` (a documented layout's offsets).
    constexpr Place at(uint32_t offset) {
        Place p(this);
        p.how_ = Place::How::At;
        p.offset_ = offset;
        return p;
    }
    // The field views `field`'s bytes from byte `from` on; it takes no
    // bytes of its own.
    template <class F>
    constexpr Place over(const F& field, uint32_t from = 0) {
        Place p(this);
        p.how_ = Place::How::Over;
        p.offset_ = field.address() - base_ + from;
        p.limit_ = field.address() - base_ + field.bytes();
        return p;
    }
    // A record field named for the data-file declaration.
    constexpr Place named(std::string_view name) { return Place(this).named(name); }

private:
    friend class Place;
    friend class Describer;

    // Where a field placed by `p` starts, closing a nested group first.
    constexpr uint32_t offsetFor(const Place& p) {
        closeChild();
        switch (p.how_) {
            case Place::How::Next: return cursor_;
            case Place::How::At:
                if (p.offset_ != cursor_) layout_error::fieldIsNotAtItsDeclaredOffset();
                return cursor_;
            default: return p.offset_;
        }
    }
    // A field placed by `how` took `bytes` at `offset`.
    constexpr void took(Place::How how, uint32_t offset, uint32_t bytes, uint32_t limit) {
        if (how == Place::How::Over) {
            if (offset + bytes > limit) layout_error::overlayGoesPastWhatItViews();
            return;
        }
        if (how == Place::How::Element) return;
        cursor_ = offset + bytes;
        if (declared_ && cursor_ > declared_) layout_error::fieldsGoPastTheDeclaredSize();
    }
    constexpr void closeChild() {
        if (!child_) return;
        GroupBase* c = child_;
        child_ = nullptr;
        took(childHow_, c->base_ - base_, c->finish(), childLimit_);
    }
    // The bytes this group takes, once its fields are placed.
    constexpr uint32_t finish() {
        closeChild();
        if (declared_ && cursor_ != declared_) layout_error::fieldsDoNotFillTheDeclaredSize();
        return declared_ ? declared_ : cursor_;
    }
    // A field's initial value as described: a list applies to the
    // elements of the array the field is or belongs to.
    constexpr Initial initialFor(const Initial& given, uint16_t count) const {
        if (!given.isList()) return given;
        if (count > 1) {
            if (given.listSize != count) layout_error::listOfInitialValuesDoesNotMatchTheElements();
            return given;
        }
        // Outside an array (the group described on its own, for its size)
        // the list's first value stands for it.
        if (elements_ != 0 && given.listSize != elements_) layout_error::listOfInitialValuesDoesNotMatchTheElements();
        return given.element(element_);
    }

    const Space* space_ = nullptr;
    Describer* describer_ = nullptr;
    uint32_t base_ = 0;       // bound: linear address; described: offset in the described group
    uint32_t declared_ = 0;   // 0: what the fields take
    bool overlay_ = false;    // the whole group views another field
    uint16_t element_ = 0, elements_ = 0;   // the element of an array of groups this group is
    // While the fields are being constructed:
    uint32_t cursor_ = 0;
    GroupBase* child_ = nullptr;   // a nested group still taking its fields
    Place::How childHow_ = Place::How::Next;
    uint32_t childLimit_ = 0;
};

// A described layout: its fields and size (kLayout<T> below).
template <size_t N>
struct Layout {
    std::array<FieldInfo, N> fields{};
    uint32_t size = 0;
};

namespace detail {
template <class T>
consteval size_t fieldCount() {
    Describer d(nullptr, 0);
    T t{Describing{&d}};
    d.finish(t);
    return d.count();
}
template <class T>
consteval auto describe() {
    Layout<fieldCount<T>()> l;
    Describer d(l.fields.data(), l.fields.size());
    T t{Describing{&d}};
    l.size = d.finish(t);
    return l;
}
}  // namespace detail

// The layout of group type T, described and checked at compile time.
template <class T>
inline constexpr auto kLayout = detail::describe<T>();

// A described layout without its type, for the program image.
struct LayoutRef {
    uint32_t size = 0;
    std::span<const FieldInfo> fields;
};
template <class T>
constexpr LayoutRef layoutOf() {
    return LayoutRef{kLayout<T>.size, std::span<const FieldInfo>(kLayout<T>.fields)};
}

// Writes every field of `layout` at `base`: its initial value, or its
// kind's empty value (numbers 0, strings blank, raw bytes 0).  Overlays
// are left alone, so each byte is written once.
enum class Fill { Initial, Empty };
void writeLayout(vpc::Memory& m, uint32_t base, LayoutRef layout, Fill fill);

// A group of the program's data: derive the layout's struct from
// Group<Itself, declared size> (0: what the fields take) and inherit its
// constructors (`using Group::Group;`).
template <class Self, uint32_t Size = 0>
class Group : public GroupBase {
public:
    static constexpr Kind kKind = Kind::Group;

    // The group at `address` in the program's data space.
    Group(const Space& s, uint32_t address) : GroupBase(&s, address, Size) {
        static_assert(Size == 0 || kLayout<Self>.size == Size);
    }
    constexpr explicit Group(Describing d) : GroupBase(d, Size) {}
    // A nested group: a field of the group being declared.
    constexpr Group(const Place& p) : GroupBase(p, Size) {}   // NOLINT: `Inner X{this}`

    static constexpr uint32_t bytes() { return kLayout<Self>.size; }
    static Self bindAt(const Space& s, uint32_t address, uint16_t) { return Self(s, address); }

    VarRef ref() const { return VarRef::group(address(), uint16_t(bytes())); }
    // Every field its kind's empty value (zeros and blanks).
    void clear() const { writeLayout(space().memory(), address(), layoutOf<Self>(), Fill::Empty); }
    // Every field its initial value.
    void reset() const { writeLayout(space().memory(), address(), layoutOf<Self>(), Fill::Initial); }
    void copyFrom(const Self& other) const { space().memory().move(address(), other.address(), bytes()); }
};

template <class E>
inline constexpr bool isGroup = std::is_base_of_v<GroupBase, E>;

// ---- definitions the constexpr code needs here ----

constexpr uint32_t Describer::finish(GroupBase& top) { return top.finish(); }

constexpr vpc::Memory* Place::memory() const { return group_->space_ ? &group_->space_->memory() : nullptr; }
constexpr const Space* Place::space() const { return group_->space_; }

constexpr uint32_t Place::variable(Kind kind, uint16_t size, uint16_t count, const Initial& initial) const {
    GroupBase& g = *group_;
    const uint32_t offset = g.offsetFor(*this);
    g.took(how_, offset, uint32_t(size) * count, limit_);
    if (g.describer_) {
        if (initial.type == Initial::Type::Text && initial.text.size() > size)
            layout_error::initialTextLongerThanTheString();
        g.describer_->add(FieldInfo{name_, kind, g.base_ + offset, size, count,
                                    how_ == How::Over || g.overlay_, g.initialFor(initial, count)});
    }
    return g.base_ + offset;
}

template <class E>
constexpr uint32_t Place::groups(uint16_t count) const {
    GroupBase& g = *group_;
    const uint32_t offset = g.offsetFor(*this);
    g.took(how_, offset, E::bytes() * count, limit_);
    if (g.describer_) {
        // Each element describes its own fields (with its share of any
        // list of initial values).
        for (uint16_t i = 0; i < count; ++i) {
            Place p(group_);
            p.how_ = How::Element;
            p.offset_ = offset + i * E::bytes();
            p.element_ = i;
            p.elements_ = count;
            E element(p);
            g.closeChild();
        }
    }
    return g.base_ + offset;
}

constexpr GroupBase::GroupBase(const Place& p, uint32_t declared)
    : space_(p.group_->space_), describer_(p.group_->describer_), declared_(declared) {
    GroupBase& parent = *p.group_;
    const uint32_t offset = parent.offsetFor(p);
    base_ = parent.base_ + offset;
    overlay_ = parent.overlay_ || p.how_ == Place::How::Over;
    const bool element = p.how_ == Place::How::Element;
    element_ = element ? p.element_ : parent.element_;
    elements_ = element ? p.elements_ : parent.elements_;
    parent.child_ = this;
    parent.childHow_ = p.how_;
    parent.childLimit_ = p.limit_;
}

}  // namespace bind
