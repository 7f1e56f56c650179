// The editor's question and warning boxes and its way out: QVEQUIT
// ("Abandon Changes?"), QVWARN and QVEEXIT (undo from the snapshot, or the
// tidying up when the editor is left); the declarations of these boxes;
// and the file-name dialog QVEGETFILE.
#include <algorithm>
#include <optional>

#include "editor/editor.h"
#include "editor/file_lines.h"
#include "editor/session.h"
#include "editor/snapshot.h"
#include "runtime/key_codes.h"

namespace editor {

namespace {

constexpr uint8_t kBoxAttr = 0x70;
constexpr uint8_t kWarnAttr = 0x4F;
// Where the warning box stands and where its message starts in it.
constexpr int kWarnRow = 8, kWarnCol = 16, kWarnHeight = 10, kWarnWidthCols = 49;
constexpr int kWarnTextRow = 2, kWarnTextCol = 5, kWarnLines = 5;
// The file-name dialog's toggle: its field, and its indicator's first cell,
// followed by a blank and the label.
constexpr int kEachLineField = 3, kEachLineRow = 4, kEachLineCol = 3, kIndicatorCells = 4;

rt::ScreenDecl box(int row, int col, int height, int width, uint8_t attr) {
    rt::ScreenDecl d;
    d.row = row;
    d.col = col;
    d.height = height;
    d.width = width;
    d.attr = attr;
    d.boxes = {{1, 1, height, width, rt::FrameStyle::Double, {}}};
    d.fields = {rt::FieldDecl::pause(1, 1)};
    return d;
}

// Yes for Enter, Ctrl-Enter (also what a click on "Yes" types), "y", "Y".
bool isYes(int key) { return key == rt::key::Enter || key == rt::key::CtrlEnter || key == 'y' || key == 'Y'; }

}  // namespace

void Editor::declareFileScreens() {
    rt::Structures& structures = rt().structures();
    EditorGlobals& e = g().ed;

    rt::ScreenDecl quit = box(0, 0, 6, 33, kBoxAttr);
    quit.texts = {{2, 9, "Abandon Changes?", {}}, {4, 7, "  Yes  ", {}}, {4, 19, "   No   ", {}}};
    quit_ = structures.declareScreen(quit);

    rt::ScreenDecl warn = box(kWarnRow, kWarnCol, kWarnHeight, kWarnWidthCols, kWarnAttr);
    warn_ = structures.declareScreen(warn);
    warn.texts = {{8, 14, "  Yes  ", {}}, {8, 29, "   No   ", {}}};
    warnQuestion_ = structures.declareScreen(warn);

    rt::ScreenDecl file = box(0, 0, 9, 55, kBoxAttr);
    file.texts = {{3, 22, ":", {}}, {kEachLineRow, kEachLineCol + kIndicatorCells, "Make each line a paragraph", {}}};
    file.fields = {rt::FieldDecl::display(3, 3, "@S19", e.FILEPROMPT.ref()),
                   rt::FieldDecl::entry(3, 23, "@S30", e.FILENAME.ref()),
                   rt::FieldDecl::pause(kEachLineRow, kEachLineCol + 1),
                   rt::FieldDecl::menu({{7, 12, "  Help  "}, {7, 25, "   Ok   "}, {7, 38, " Cancel "}})};
    getFile_ = structures.declareScreen(file);
}

// ---- QVEGETFILE ----

// The file-name dialog: the name, "Make each line a paragraph" as a check
// toggle, and Help, Ok and Cancel.
void Editor::qvegetfile(bind::Activation& a) {
    const DialogToggle eachLine{kEachLineField, kEachLineRow, kEachLineCol, g().ed.READEACHLINE};
    runDialog(getFile_, a.locals<BoxZones>().GETFILEHOT, {&eachLine, 1});
}

// The box's mouse zones made current at the box's place: a click on a
// button types the button's key ("Yes" Ctrl-Enter, "No" the cancel key),
// and Alt with a button's hot letter does the same.
void Editor::boxZones(rt::ScreenRef box, bind::StrRef zones) {
    const std::optional<rt::Rect> r = rt().screens().stack.screenRect(box.id());
    if (r) calls().setClmGroup(zones, r->row, r->col);
}

// One key or click, through the program's MOUSEASK: it shows the pointer
// (and so puts the mouse library's hooks back, which DOS takes out at
// every file closed, as when the question is whether a file may be
// overwritten) and waits.
int Editor::askKey() {
    bind::Routine(host_.binder(), "MOUSEASK")();
    return rt().keys().lastCode();
}

// ---- QVEQUIT ----

void Editor::qvequit(bind::Activation& a) {
    calls();
    EditorGlobals& e = g().ed;
    e.EDITRESULT = 1;
    rt::ScreenStack& stack = rt().screens().stack;
    stack.open(quit_.id());
    stack.display();
    boxZones(quit_, a.locals<BoxZones>().QUITHOT);
    if (isYes(askKey())) e.EDITRESULT = 0;
    stack.close(quit_.id());
}

// ---- QVWARN ----

void Editor::qvwarn(bind::Activation& a) {
    calls();
    EditorGlobals& e = g().ed;
    const bool question = a.passed(2) && a.shortInt(2) == 1;
    beep();
    e.EDITRESULT = 1;
    const rt::ScreenRef s = question ? warnQuestion_ : warn_;
    rt::ScreenStack& stack = rt().screens().stack;
    stack.open(s.id());
    stack.display();
    e.WARNTEXT = warnLayout(a.str(1).clipped());
    const std::string text = e.WARNTEXT.str();
    for (int i = 0; i < kWarnLines; ++i) {
        const size_t from = size_t(i) * kWarnWidth;
        const std::string line = from < text.size() ? text.substr(from, kWarnWidth) : std::string();
        rt().screen().write(kWarnRow + kWarnTextRow + i, kWarnCol + kWarnTextCol - 1,
                            line + std::string(size_t(kWarnWidth) - line.size(), ' '), kWarnAttr);
    }
    const BoxZones zones = a.locals<BoxZones>();
    boxZones(s, question ? bind::StrRef(zones.WARNHOT) : bind::StrRef(zones.PLAINHOT));
    if (!question) g().mouse.PLAINCLICKS = 1;
    if (isYes(askKey())) e.EDITRESULT = 0;
    stack.close(s.id());
}

// ---- QVEEXIT ----

void Editor::qveexit(bind::Activation& a) {
    calls();
    EditorGlobals& e = g().ed;
    EditorState& s = e.STATE;
    if (a.shortInt(2) == 1) {
        // Undo: the snapshot is read whole before any line changes.
        const bind::ArrayView<bind::StrRef> lines = a.strings(1);
        const Snapshot snap{uint16_t(s.SNAPHANDLE), s.SNAPNAME.clipped()};
        uint32_t bytes = 0;
        if (restoreSnapshot(rt().machine(), snap, lines.address(), lines.bytes(), bytes) != SnapshotError::None) {
            rt().stop("ERROR ON RESTORE");
            return;
        }
        const int width = std::max<int>(1, int(lines.elementSize()));
        s.LINECOUNT = int16_t(std::clamp<int>(int(bytes) / width, 1, int(lines.count())));
        return;
    }
    closeSnapshot();
    mouse::MouseGroup& mg = g().mouse;
    mg.HOTNAME = "";
    mg.HOTWORD = "";
    rt().memory().fill(mg.address(), 0, 31);
    rt::ScreenStack& stack = rt().screens().stack;
    const bool fullScreen = a.passed(3) && a.shortInt(3) == 1;
    if (!fullScreen) {
        if (a.passed(4)) rt().screens().loop.select(int(a.get(4).asInteger()) + 1);
        restoreScrollColumn();
        rt().restoreDefaultColour();
    }
    stack.display();
}

}  // namespace editor
