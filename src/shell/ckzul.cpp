// CKZUL, the floating pointer's test screen: shown once, when the arrow is
// on, so the user can confirm it works on this machine.  Enter or Ok keeps
// it; anything else (Esc, the right button) switches later starts to the
// block pointer and ends the program, since the change needs a new start.
//
// The marker files it makes lie in the program's folder on drive C, so a
// start from any directory finds them and none is left where the user
// happened to start the demo.
#include "runtime/key_codes.h"
#include "runtime/text_file.h"
#include "shell/program.h"
#include "shell/program_data.h"
#include "shell/shell_parts.h"

namespace shell {

namespace {

constexpr size_t kArrowFlag = 15;
constexpr const char* kShownMarker = "CHECKZUL";
constexpr const char* kBlockMarker = "NOZULM";

}  // namespace

void Shell::ckzul() {
    Calls& c = calls();
    mouse::MouseGroup mg = g().MOUSEGROUP;
    rt().keys().flush();
    const bool arrowOn = s().ZULSTARTED != 0 && uint8_t(s().ZULGLYPHS.str()[kArrowFlag - 1]) == 1;
    if (mg.EGAVGA == 0 || !arrowOn) return;

    rt::TextFile marker(rt().machine(), program_.host().binder());
    const std::string shown = std::string(kProgramFolder) + kShownMarker;
    if (existFile(kShownMarker) || existFile(shown)) return;
    marker.create(shown);
    marker.close();

    const rt::ScreenRef screen = declared().pointerTest;
    c.openScreen(screen, 0, s().CKZULHOT);
    const rt::Rect r = *rt().screens().stack.screenRect(screen.id());
    c.setClmGroup(s().CKZULHOT, r.row, r.col);
    mg.PLAINCLICKS = 1;
    c.mouseAsk();
    const int k = rt().keys().lastCode();
    if (k == rt::key::Enter || k == rt::key::CtrlEnter) return;
    marker.create(std::string(kProgramFolder) + kBlockMarker);
    marker.close();
    rt().transfer(c.bailout);
}

}  // namespace shell
