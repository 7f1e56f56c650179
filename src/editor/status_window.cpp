// The status window of the long commands; see status_window.h.
#include "editor/status_window.h"

namespace editor {

namespace {

// Centred on the 25 x 80 screen.
constexpr int kRow = 11, kCol = 32, kHeight = 4, kWidth = 18;
constexpr uint8_t kAttr = 0x70;
constexpr int kTextField = 1, kCountField = 2;

}  // namespace

void StatusWindow::declare() {
    if (id_ != 0) return;
    rt::ScreenDecl d;
    d.row = kRow;
    d.col = kCol;
    d.height = kHeight;
    d.width = kWidth;
    d.attr = kAttr;
    d.boxes = {{1, 1, kHeight, kWidth, rt::FrameStyle::Single, {}}};
    d.fields = {rt::FieldDecl::display(2, 3, "@S9", g_.STATUSTEXT.ref()),
                rt::FieldDecl::display(2, 12, "@N6", g_.STATUSCOUNT.ref())};
    id_ = rt_.screens().stack.declare(d);
}

bool StatusWindow::isOpen() const { return id_ != 0 && rt_.screens().stack.isOpen(id_); }

void StatusWindow::open(std::string_view text) {
    g_.STATUSCOUNT = 0;
    show(text);
}

void StatusWindow::show(std::string_view text) {
    declare();
    g_.STATUSTEXT = std::string(text);
    rt::ScreenStack& stack = rt_.screens().stack;
    if (!stack.isOpen(id_)) stack.open(id_);
    refresh();
}

void StatusWindow::count(long n) {
    g_.STATUSCOUNT = int32_t(n);
    refresh();
}

// Draws the fields when the window is the screen on top; a dialog opened
// over it keeps its cells, and the window shows the count again when it
// is on top once more.
void StatusWindow::refresh() {
    rt::ScreenStack& stack = rt_.screens().stack;
    const rt::OpenScreen* top = stack.current();
    if (top != nullptr && top->id == id_) stack.display(kTextField, kCountField);
}

void StatusWindow::close() {
    if (isOpen()) rt_.screens().stack.close(id_);
}

}  // namespace editor
