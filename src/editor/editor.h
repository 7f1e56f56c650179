// The memo editor QVEDIT and its companion procedures QVESLINE, QVESPAGE,
// QVEWORDLEFT, QVEFORMAT, QVEMARGINS and QVEBMARGINS, on the program
// toolkit.
//
// One Editor lives for the program's run (its registration owns it).  Its
// state is the editor's globals in the PC's memory; the object itself
// holds only what one call of QVEDIT was given (its activation and the
// line array) and the routine references, resolved on first use.  The
// algorithms are in movement.h, editing.h, line_ops.h and reflow.h; the
// procedures here load the globals into them, store the results back and
// draw.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "binding/activation.h"
#include "binding/code.h"
#include "editor/dialog.h"
#include "editor/clip_file.h"
#include "editor/clip_lines.h"
#include "editor/editor_globals.h"
#include "editor/memo_lines.h"
#include "editor/movement.h"
#include "editor/reflow.h"
#include "editor/status_window.h"
#include "mouse/mouse_group.h"
#include "runtime/program_host.h"
#include "runtime/structures.h"
#include "winclip/link_globals.h"

namespace editor {

// The globals the editor works on: its own group, the mouse control group
// and the application's help file name; and the clipboard link's group,
// whose address the Windows paste moves (without it the link is not
// there).
struct Globals {
    EditorGlobals ed;
    mouse::MouseGroup mouse;
    bind::StrRef helpFile;
    std::optional<winclip::LinkGlobals> link{};
};
using GlobalsSource = std::function<Globals()>;

class Editor;

// The mouse zones of the question and warning boxes and of the file-name
// dialog: their procedures' own variables, 6-byte records (row, column,
// kind, class, height, width) relative to the box.
struct BoxZones : bind::Group<BoxZones> {
    using Group::Group;
    bind::Str<12> QUITHOT{this, "\x04\x07\x60\x00\x02\x07\x04\x13\x60\x00\x02\x08"};
    bind::Str<12> WARNHOT{this, "\x08\x0E\x60\x00\x02\x07\x08\x1D\x60\x00\x02\x08"};
    bind::Str<1> PLAINHOT{this, "\x00"};   // no zones: the whole box is one
    // The file-name dialog: the toggle's label (field 3), the buttons Help,
    // Ok and Cancel, the name (field 2) and the toggle's indicator.  Alt
    // with a letter takes the first zone whose first letter it is: the
    // label's is "M"; the name's is whatever it starts with, so it comes
    // after the buttons, and so does the indicator, whose "X" is a letter.
    bind::Str<36> GETFILEHOT{this, "\x04\x07\x03\x00\x01\x1A"
                                   "\x07\x0C\x60\x01\x02\x08\x07\x19\x60\x02\x02\x08\x07\x26\x60\x03\x02\x08"
                                   "\x03\x17\x02\x00\x01\x1E\x04\x03\x03\x00\x01\x04"};
};

// Registers the editor's procedures.  `globals` is asked only once the
// image is built.  The editor lives as long as its registered bodies;
// parts that work on the editor's screen (the spell check) keep it.
std::shared_ptr<Editor> registerCode(bind::Code& code, rt::ProgramHost& host, GlobalsSource globals);

// The name of the editor's help file when the program sets none, and its
// help window.
inline constexpr const char* kHelpFile = "QVEDIT";
inline constexpr const char* kHelpWindow = "QVE1";

class Editor {
public:
    Editor(rt::ProgramHost& host, GlobalsSource globals);
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    void registerProcedures(bind::Code& code);

    // ---- the procedures ----
    void qvedit(bind::Activation& a);
    void qvesline(bind::Activation& a);
    void qvespage(bind::Activation& a);
    void qvewordleft();
    int qveformat(bind::Activation& a);
    void qvemargins();
    void qvebmargins();
    // Menus, questions and the way out (menus.cpp, quit_exit.cpp).
    void qvefile(bind::Activation& a);
    void qveedit(bind::Activation& a);
    void qvetools(bind::Activation& a);
    void qvequit(bind::Activation& a);
    void qvwarn(bind::Activation& a);
    void qveexit(bind::Activation& a);
    // Text files (text_files.cpp).
    void qveread(bind::Activation& a);
    void qvewrite(bind::Activation& a);
    void qvegetfile(bind::Activation& a);
    // The clip-control dialog of the clipboard link (clip_control.cpp).
    void qveclipctrl(bind::Activation& a);
    // Search and replace (search_command.cpp, search_dialogs.cpp).
    void qvesearch(bind::Activation& a);
    void qves3(bind::Activation& a);
    void qves2(bind::Activation& a);

    // The status window of the long commands, shared with the spell check.
    StatusWindow& status();
    // The clip file of Copy, Cut and Paste, shared with the clipboard link.
    ClipFile& clipFile();

private:
    struct Calls;
    struct Session;
    enum class Leave { Stay, Exit, Quit, Done };

    // ---- start-up and the ways out (editor.cpp) ----
    void startUp(bind::Activation& a);
    void openWindow(bind::Activation& a);
    void writeSnapshot();
    std::string helpFileName();   // HELPNAME, or kHelpFile when the program set none
    void closeSnapshot();
    void restoreScrollColumn();
    void exitEditor();
    bool quitAsked();

    // ---- the main loop (main_loop.cpp) ----
    void mainLoop();
    void prepareWait();
    void updateScrollBar();
    bool thumbMoved();
    bool selectionPrelude(int& key);
    void extendSelection();
    Leave dispatch(int key);
    Leave namedKey(const std::string& name);
    Leave command(const std::string& name);
    void unmark();

    // ---- drawing (drawing.cpp) ----
    void drawRow(int row);
    void drawRow(int row, const LineStore& lines);
    void drawPage();
    void apply(const Moved& m);
    void scrollRows(int lines);

    // ---- edits and layout (commands.cpp) ----
    void typeChar(char c);
    void deleteChar();
    void enter();
    void cutToEndOfLine();
    void toggleCaseHere();
    void centreLine();
    void toggleMarks(bool byUser = true);
    void deleteLine();
    Leave click();
    void drag();
    void reflow();
    void reflowIfDirty();
    ReflowResult format(int n, LineStore& lines);
    void checkMarginsNow();
    void marginsChanged();
    void setMargins();
    void undo();
    enum class ClipAction { Copy, Cut, Paste };
    void clipCommand(ClipAction action);
    // Copy, Cut and Paste (clip_commands.cpp).
    bool windowsPathChosen();
    Block normalisedBlock();
    bool transfer(bool cut);
    void afterCut();
    void paste();
    // The clipboard link's halves of Copy/Cut and Paste (windows_clip.cpp):
    // the clip file, just filled, goes to the desktop's clipboard; the
    // clipboard's text fills the clip file (false: the command ends).
    void windowsCopy();
    bool windowsPaste();
    struct LinkCalls;
    LinkCalls& linkCalls();
    bool linkReady();
    bool fillClipFile();
    void bullet();
    void formatToEnd();
    bool openLine();
    void beep();
    void changed() { st().TEXTCHANGED = 1; }

    // ---- the editor's state as the algorithms see it ----
    View view() const;
    void store(const View& v);
    Margins margins() const;
    void store(const Margins& m);
    Bullets bullets() const;
    void store(const Bullets& b);
    char mark() const;
    std::string currentLine() const;
    void setCurrentLine(const std::string& text);
    int lineCount() const { return st().LINECOUNT; }
    void keepInvariant();

    // ---- the editor's screen and dialogs (screens.cpp) ----
    void declareScreens();
    void marginsDialog(rt::ScreenRef dialog);
    void declareFileScreens();
    void boxZones(rt::ScreenRef box, bind::StrRef zones);
    int askKey();
    // A dialog with mouse zones and check toggles (dialog.h); EDITRESULT =
    // 0 on Ok, 1 otherwise.
    void runDialog(rt::ScreenRef dialog, bind::StrRef zones, std::span<const DialogToggle> toggles);
    void drawToggle(rt::ScreenRef dialog, const DialogToggle& t);
    void mouseShow();
    void mouseHide();
    void declareMenus();
    void declareClipControl();
    void drawClipToggle();

    // ---- text files and menus (text_files.cpp, menus.cpp) ----
    bool fileExists(const std::string& name);
    void writeLines(LineStore& lines);
    int trailingEmptyLines(LineStore& lines, int count);
    void pullDown(int menu, bind::Activation& a);

    // ---- search and replace (search_command.cpp, search_dialogs.cpp) ----
    struct SearchCalls;
    SearchCalls& searchCalls();
    void declareSearchScreens();
    void toggleIndicators(bind::StrRef hotList, const rt::Rect& at);
    void showHit(MemoLines& lines);
    void replaceHit(MemoLines& lines);

    rt::Runtime& rt() { return host_.runtime(); }
    Globals& g();
    EditorState& st() const;
    Calls& calls();
    MemoLines memoLines(const bind::ArrayView<bind::StrRef>& array);

    rt::ProgramHost& host_;
    GlobalsSource source_;
    std::optional<Globals> globals_;
    std::unique_ptr<Calls> calls_;
    std::unique_ptr<Session> session_;   // one running QVEDIT
    std::optional<StatusWindow> status_;
    std::optional<ClipFile> clipFile_;
    rt::ScreenRef screen_, margins_, bulletMargins_, quit_, warn_, warnQuestion_, getFile_;
    rt::ScreenRef menus_[3];
    int lastItem_[3] = {0, 0, 0};   // each menu's last choice, where it opens next
    rt::ScreenRef clipControl_;
    std::shared_ptr<LinkCalls> linkCalls_;   // WINCLIP, resolved on first use
    bool clipControlDeclared_ = false;
    std::unique_ptr<SearchCalls> searchCalls_;
    rt::ScreenRef searchDialog_, replaceQuestion_;
};

}  // namespace editor
