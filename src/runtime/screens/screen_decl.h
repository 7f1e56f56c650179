// Screens as the program declares them, as data beside the procedure that
// uses them: the window's place, size and colours, its texts and boxes,
// and its fields in the order the field loop visits them.
//
// Positions inside a screen (texts, boxes, fields, menu items) are 1-based
// and relative to the screen's top-left corner: row 1, column 1 is the
// screen's own first cell.  Queries give them back as screen positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "binding/variable.h"

namespace rt {

enum class FieldKind : uint8_t {
    Pause,     // zero width: only takes keystrokes; the cursor sits at it
    Entry,     // a variable typed into through a picture
    Display,   // a variable shown through a picture, never entered
    Menu,      // items with a selection bar; the item chosen is the choice
    Memo,      // the lines of a memo, shown from a top line
};

enum class FrameStyle : uint8_t { Single, Double };

struct ScreenText {
    int row = 1, col = 1;
    std::string text;                 // code page 437 bytes
    std::optional<uint8_t> attr;      // default: the screen's colours
};

// A frame; a height or width of 1 draws a plain line instead.
struct ScreenBox {
    int row = 1, col = 1, height = 2, width = 2;
    FrameStyle style = FrameStyle::Single;
    std::optional<uint8_t> attr;
};

struct MenuItem {
    int row = 1, col = 1;
    std::string text;                 // its width is the bar's width
};

struct FieldDecl {
    FieldKind kind = FieldKind::Pause;
    int row = 1, col = 1;             // menus: their first item's place
    std::string picture;              // entry and display: "@S20", "@N5", "@N-9.2"
    std::optional<bind::VarRef> var;  // entry, display: the value; menu: the item number
    std::vector<MenuItem> items;      // menu
    std::optional<bind::ArrayRef> lines;   // memo: fixed-width string lines
    int height = 1, width = 0;        // memo area
    std::optional<uint8_t> attr;      // default: the screen's colours
    std::optional<uint8_t> barAttr;   // menu bar; default: attr with its colours swapped

    static FieldDecl pause(int row, int col);
    static FieldDecl entry(int row, int col, std::string picture, std::optional<bind::VarRef> var = {});
    static FieldDecl display(int row, int col, std::string picture, bind::VarRef var);
    static FieldDecl menu(std::vector<MenuItem> items, std::optional<bind::VarRef> var = {});
    static FieldDecl memo(int row, int col, int height, int width, bind::ArrayRef lines);

    FieldDecl& colour(uint8_t a) {
        attr = a;
        return *this;
    }
    FieldDecl& bar(uint8_t a) {
        barAttr = a;
        return *this;
    }
};

struct ScreenDecl {
    int row = 0, col = 0;             // 0: centred on the 25 x 80 screen
    int height = 25, width = 80;
    uint8_t attr = 0x07;
    std::vector<ScreenText> texts;
    std::vector<ScreenBox> boxes;
    std::vector<FieldDecl> fields;
};

}  // namespace rt
