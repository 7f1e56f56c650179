// The field declarations' constructors; see screen_decl.h.
#include "runtime/screens/screen_decl.h"

namespace rt {

// Builds each kind of field from the values that kind uses and leaves the other members at their
// defaults. Nothing is checked here; declareScreen does that later.
FieldDecl FieldDecl::pause(int row, int col) {
    FieldDecl f;
    f.kind = FieldKind::Pause;
    f.row = row;
    f.col = col;
    return f;
}

FieldDecl FieldDecl::entry(int row, int col, std::string picture, std::optional<bind::VarRef> var) {
    FieldDecl f;
    f.kind = FieldKind::Entry;
    f.row = row;
    f.col = col;
    f.picture = std::move(picture);
    f.var = var;
    return f;
}

FieldDecl FieldDecl::display(int row, int col, std::string picture, bind::VarRef var) {
    // A display field differs from an entry only in its kind and in requiring a variable.
    FieldDecl f = entry(row, col, std::move(picture), var);
    f.kind = FieldKind::Display;
    return f;
}

// row and col stay at 1 until declareScreen copies the first item's place into them.
FieldDecl FieldDecl::menu(std::vector<MenuItem> items, std::optional<bind::VarRef> var) {
    FieldDecl f;
    f.kind = FieldKind::Menu;
    f.items = std::move(items);
    f.var = var;
    return f;
}

FieldDecl FieldDecl::memo(int row, int col, int height, int width, bind::ArrayRef lines) {
    FieldDecl f;
    f.kind = FieldKind::Memo;
    f.row = row;
    f.col = col;
    f.height = height;
    f.width = width;
    f.lines = lines;
    return f;
}

}  // namespace rt
