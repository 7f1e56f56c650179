// The shell's screens as data: the demo menu, the information screen and
// the pointer test.
#include "shell/shell_parts.h"

namespace shell {

namespace {

using rt::FieldDecl;
using rt::FrameStyle;

// In a text attribute the high hex digit is the background and the low one the foreground: 0x1F is
// 1, blue, under F, white, and 0x4E is 4, red, under E, yellow.
constexpr uint8_t kMainColour = 0x1F;      // white on blue
constexpr uint8_t kNoticeColour = 0x1E;    // yellow on blue
constexpr uint8_t kButtonColour = 0x70;    // black on grey
constexpr uint8_t kAboutColour = 0x1F;
constexpr uint8_t kTestColour = 0x4F;      // white on red
constexpr uint8_t kTestKeyColour = 0x4E;   // the keys named, yellow on red

}  // namespace

// The menu field refers to a global variable, so this can be called only once the program's
// globals are bound.
rt::ScreenDecl mainScreenDecl(ProgramGlobals& g) {
    rt::ScreenDecl d;
    d.row = d.col = 1;
    d.attr = kMainColour;
    // Each box gives its first row and column, then its height and width. The third, 11, 12, 6,
    // 58, covers rows 11 to 16 and columns 12 to 69 and so encloses the texts on rows 12 to 15.
    d.boxes = {{1, 1, 1, 80, FrameStyle::Double, {}},
               {25, 1, 1, 80, FrameStyle::Double, {}},
               {11, 12, 6, 58, FrameStyle::Single, {}},
               {18, 2, 1, 78, FrameStyle::Single, {}}};
    // An empty last entry names no colour of its own. The blanks inside the button labels belong
    // to the painted button: "  Help  " starts at column 65 and fills 8 columns, up to 72, which
    // puts the pause fields below right behind it at column 73.
    d.texts = {
        {2, 4, "This demo shows the memo editor on a screen of its own and in a form.", {}},
        {3, 4, "To select Full screen or Window mode simply click or use arrow keys to", {}},
        {4, 4, "select choice.  Window mode will work in any application in a standard", {}},
        {5, 4, "form: the editor runs inside the memo field of a record.  Press F1 or", {}},
        {6, 4, "click Help for help on any screen.", {}},
        {8, 4, "Every screen of this demo is an ordinary data-entry screen: the mouse,", kNoticeColour},
        {9, 4, "the menus, the help and the editor come from the libraries underneath.", kNoticeColour},
        {12, 16, "Vorpex Memo Editor, Mouse Library and Form Framework", {}},
        {13, 16, "The Products, Support and Windows buttons below open", {}},
        {14, 16, "short texts about them; Help explains every screen.", {}},
        {15, 16, "The demo itself may be passed on freely.", {}},
        {18, 14, " Use Mouse or Keyboard to Select Full or Window Mode ", {}},
        {23, 10, "  Quit  ", kButtonColour},
        {23, 23, " Windows ", kButtonColour},
        {23, 37, " Support ", kButtonColour},
        {23, 51, " Products ", kButtonColour},
        {23, 65, "  Help  ", kButtonColour},
    };
    // The list order is the field order: two pauses at the same spot, then the menu. The menu's
    // two choices share row 20, and the menu is tied to MAINITEM.
    d.fields = {FieldDecl::pause(23, 73), FieldDecl::pause(23, 73),
                FieldDecl::menu({{20, 8, " Full Screen Editor Mode    "}, {20, 46, " Editor in Windowed Mode  "}},
                                g.SHELL.MAINITEM.ref())};
    return d;
}

rt::ScreenDecl aboutScreenDecl(ProgramGlobals& g) {
    rt::ScreenDecl d;
    d.row = d.col = 1;
    d.attr = kAboutColour;
    d.boxes = {{2, 1, 1, 80, FrameStyle::Double, {}}, {25, 1, 1, 80, FrameStyle::Double, {}}};
    d.texts = {{1, 69, "Exit", kButtonColour}, {1, 75, "Help", kButtonColour}};
    // The memo starts at row 3, column 3 and takes 22 rows of 76 columns, so it ends at row 24,
    // column 78, just inside the lines on rows 2 and 25. Its width has to agree with TEXT76, and
    // the second pause stands in column 79, right beside it.
    d.fields = {FieldDecl::pause(1, 79), FieldDecl::memo(3, 3, 22, 76, g.SHELL.DEMOMEMO.TEXT76.ref()),
                FieldDecl::pause(3, 79), FieldDecl::display(1, 3, "@S25", g.SHELL.DEMO.NAME.ref())};
    return d;
}

// Takes no globals and declares no fields: this screen is only painted, and nothing on it is tied
// to a variable.
rt::ScreenDecl pointerTestDecl() {
    rt::ScreenDecl d;
    d.row = d.col = 1;
    d.attr = kTestColour;
    d.boxes = {{1, 1, 25, 80, FrameStyle::Double, {}}};
    // A text has a single colour, so a line that names a key is cut into pieces whose columns must
    // be worked out by hand. On row 16 "If you press" fills columns 5 to 16, ESC stands at 18 to
    // 20, and the comma follows at 21. Rewording one piece means moving those to its right.
    d.texts = {
        {3, 5, "Some Monitors and Mice do not support the floating arrow Mouse Cursor.", {}},
        {5, 5, "The floating arrow mouse cursor requires a Microsoft mouse driver", {}},
        {6, 5, "that is version 6.0 or later, and a fully register compatible EGA", {}},
        {7, 5, "or VGA monitor.", {}},
        {9, 5, "Test your mouse on this screen.  You should have a floating arrow", {}},
        {10, 5, "mouse cursor.  If strange things happen, hit", {}},
        {10, 50, "ESC", kTestKeyColour},
        {10, 54, "and the mouse", {}},
        {11, 5, "will be changed to a standard block cursor.", {}},
        {13, 5, "If the floating arrow mouse cursor does not work, you can frequently", {}},
        {14, 5, "fix it by getting the latest mouse driver from your mouse vendor.", {}},
        {16, 5, "If you press", {}},
        {16, 18, "ESC", kTestKeyColour},
        {16, 21, ", you will exit from this program.  You must restart", {}},
        {17, 5, "it for the changes to take effect.", {}},
        {19, 5, "Click Ok or Hit  if the", {}},
        {20, 5, "floating mouse is Ok", {}},
        {19, 45, "Hit", {}},
        {19, 49, "ESC", kTestKeyColour},
        {19, 53, "or", {}},
        {19, 56, "Right Mouse", kTestKeyColour},
        {20, 45, "to change to block cursor", {}},
        {21, 35, "   Ok   ", kButtonColour},
    };
    return d;
}

}  // namespace shell
