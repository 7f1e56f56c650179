// Laying out declared layouts at run time: the broken rules as
// exceptions, and the writing of initial and empty values; see layout.h.
#include "binding/layout.h"

#include <stdexcept>

#include "binding/variable.h"

namespace bind {

namespace layout_error {
// Throws for broken layout rules and writes a layout's starting contents into memory. Each error
// function throws unconditionally, so control does not return to its caller. writeLayout() walks
// the fields, blanks those without an initial value, and passes the others element by element
// through initialValue() and store().
void fieldIsNotAtItsDeclaredOffset() { throw std::logic_error("a field is not at its declared offset"); }
void fieldsGoPastTheDeclaredSize() { throw std::logic_error("fields go past their group's declared size"); }
void fieldsDoNotFillTheDeclaredSize() { throw std::logic_error("fields do not fill their group's declared size"); }
void overlayGoesPastWhatItViews() { throw std::logic_error("an overlay goes past the field it views"); }
void initialTextLongerThanTheString() { throw std::logic_error("an initial text is longer than its string"); }
void listOfInitialValuesDoesNotMatchTheElements() {
    throw std::logic_error("a list of initial values does not match the elements it is for");
}
}  // namespace layout_error

namespace {

Value initialValue(const Initial& i, uint32_t element) {
    switch (i.type) {
        case Initial::Type::Number: return Value(i.number);
        case Initial::Type::Real: return Value(i.real);
        case Initial::Type::Text: return Value(std::string(i.text));
        case Initial::Type::Numbers:
        // A list yields its entry for this element, which is then resolved as a value of its own.
        case Initial::Type::Texts: return initialValue(i.element(element), 0);
        case Initial::Type::Empty: break;
    }
    return Value();
}

}  // namespace

void writeLayout(vpc::Memory& m, uint32_t base, LayoutRef layout, Fill fill) {
    for (const FieldInfo& f : layout.fields) {
        // An overlay views bytes that belong to another field, so filling it could overwrite what
        // that field was given.
        if (f.overlay) continue;
        const uint32_t at = base + f.offset;
        if (fill == Fill::Empty || f.initial.type == Initial::Type::Empty) {
            m.fill(at, f.kind == Kind::String ? ' ' : 0, f.bytes());
            continue;
        }
        if (f.kind == Kind::Group) m.fill(at, 0, f.bytes());   // raw bytes: what the text leaves is 0
        // With base 1000, offset 10, size 2 and count 3, the elements go to 1010, 1012 and 1014. A
        // single initial value is repeated in each; a list is asked for entry k.
        for (uint32_t k = 0; k < f.count; ++k)
            store(m, VarRef{f.kind, at + k * f.size, f.size}, initialValue(f.initial, k));
    }
}

}  // namespace bind
