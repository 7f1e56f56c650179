// The editor's private pieces: the routines it calls through the table,
// what one running QVEDIT was given, and the fixed values of its screen.
#pragma once

#include <string>

#include "binding/routine.h"
#include "editor/editor.h"

namespace editor {

// Routine references, resolved once.
struct Editor::Calls {
    explicit Calls(bind::Binder& b)
        : openScreen(b, "OPENSCREEN"), setClmGroup(b, "SETCLMGROUP"), scrollBar(b, "SCROLLBAR"), shift(b, "QVSHIFT"),
          quit(b, "QVEQUIT"), exitProc(b, "QVEEXIT"), read(b, "QVEREAD"), write(b, "QVEWRITE"), fileMenu(b, "QVEFILE"),
          editMenu(b, "QVEEDIT"), toolsMenu(b, "QVETOOLS"), search(b, "QVESEARCH"), spell(b, "QVESPELL"),
          clip(b, "QVECLIPCTRL"), margins(b, "QVEMARGINS"), bulletMargins(b, "QVEBMARGINS"),
          warn(b, "QVWARN"), getFile(b, "QVEGETFILE"), run(b, "QVRUN"), panMenu(b, "PANMENU"),
          ghostLast(b, "GHOSTLAST") {}
    bind::Routine openScreen, setClmGroup, scrollBar, shift, quit, exitProc, read, write, fileMenu, editMenu, toolsMenu,
        search, spell, clip, margins, bulletMargins, warn, getFile, run, panMenu, ghostLast;
};

// One running QVEDIT.
struct Editor::Session {
    Session(bind::Activation& a, MemoLines l) : activation(a), lines(std::move(l)) {}
    bind::Activation& activation;
    MemoLines lines;
    bool fullScreen = true;
    int field = 0;   // the caller's field in field mode
};

// The key the editor maps F1 to, and its colours.
inline constexpr int kHelpKey = 20;
inline constexpr int kBlockFg = 14, kBlockBg = 4;
// The BIOS tick count (0040:006Ch), a seed for the snapshot's name.
inline constexpr uint32_t kBiosTicks = 0x46C;
// The scroll bar's thumb drag, as the mouse layer reports it in HOTKIND.
inline constexpr int kThumbDrag = 90;

// The full-screen editor's mouse zones: the five menu-bar words and the
// text area, as 6-byte records (row, column, kind, class, height, width).
std::string hotList(int textWidth);

}  // namespace editor
