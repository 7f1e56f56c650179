// The editor's half of the clipboard link: the clip file to the desktop's
// clipboard after a Copy or Cut with Shift held on the Ctrl key, and the
// clipboard's text into the clip file before such a Paste.  The text goes
// through WINCLIP's buffer, a piece at a time; clipboard_lines.h converts
// between clip-file records and the clipboard's lines.
#include <algorithm>
#include <string>

#include "binding/routine.h"
#include "editor/clip_lines.h"
#include "editor/clipboard_lines.h"
#include "editor/editor.h"
#include "editor/session.h"

namespace editor {

namespace {

constexpr const char* kNoExpandedMemory =
    "You do not have enough Expanded Memory to use the Windows Clipboard. "
    "Check your PIF file and allocate at least 64k.";
constexpr const char* kUnreadable =
    "The desktop's clipboard cannot be read~here: Paste finds only what was copied~in this run.";
constexpr const char* kDone = "X";
constexpr const char* kNoText = "Z";

}  // namespace

struct Editor::LinkCalls {
    explicit LinkCalls(bind::Binder& b) : winclip(b, "WINCLIP") {}
    bind::Function<std::string> winclip;
};

Editor::LinkCalls& Editor::linkCalls() {
    if (!linkCalls_) linkCalls_ = std::make_shared<LinkCalls>(host_.binder());
    return *linkCalls_;
}

// The link's test ("T"), with the warning when no buffer can be had
// (also outside the DOS box, where every command gives nothing), then the
// clip-control dialog; false when the command ends here.
bool Editor::linkReady() {
    if (linkCalls().winclip("T") != kDone) {
        calls().warn(kNoExpandedMemory);
        return false;
    }
    calls().clip();
    return g().ed.EDITRESULT == 0;
}

void Editor::windowsCopy() {
    if (!linkReady()) return;
    bind::Function<std::string>& winclip = linkCalls().winclip;
    if (winclip("O") != kDone) return;
    status().open("Win Clip");
    ClipFile& clip = clipFile();
    const long records = clip.count();
    // A clip file that cannot be read (the stop box said why) leaves the
    // desktop's clipboard as it was rather than giving it part of the clip.
    if (records < 0) {
        winclip("C");
        return;
    }
    const bool eachLine = !g().ed.EACHLINEPARA.clipped().empty();
    for (long r = 1; r <= records; ++r) {
        status().step();
        if (!clip.read(r)) {
            winclip("C");
            return;
        }
        // A record that does not fit any more is left out; a later,
        // shorter one may still fit.
        winclip("W", clipboardTextOf(withMarks(g().ed.CLIP.QECLIPDATA.str(), mark()), mark(), eachLine));
    }
    winclip("S");
}

// The clip file is emptied for the clipboard's text only once there is
// text: a cancelled dialog or an empty clipboard leaves the last clip.
bool Editor::windowsPaste() {
    status().show("Win Paste");
    if (!g().link || !linkReady()) return false;
    bind::Function<std::string>& winclip = linkCalls().winclip;
    const std::string got = winclip("G");
    if (got == kNoText) {
        beep();
        if (g().link->WCUNREADABLE != 0) calls().warn(kUnreadable);
        return false;
    }
    if (got != kDone) return false;
    const bool filled = clipFile().renew() && fillClipFile();
    winclip("C");
    return filled;
}

// The loop of reads: each piece becomes one record, and the address goes
// back to right after the characters the record used.  WINCLIP cuts a
// piece before the text's NUL and pads it with blanks, so the text's own
// length within the piece is looked up in the buffer before the read.
// No memo holds more lines than its array, so the records stop there: a
// clipboard of many short lines does not keep the user waiting for lines
// no paste could place.
bool Editor::fillClipFile() {
    winclip::LinkGlobals& link = *g().link;
    bind::StrRef piece = g().ed.CLIP.QECLIPDATA;
    const int pieceBytes = piece.length();
    const double frameStart = double(uint16_t(g().mouse.EMSFRAME.get())) * 65536;
    const uint32_t frameLinear = uint32_t(uint16_t(g().mouse.EMSFRAME.get())) << 4;
    const bool eachLine = !g().ed.EACHLINEPARA.clipped().empty();
    const int width = std::clamp(int(st().LINEWIDTH), 1, pieceBytes);
    const int most = session_ ? session_->lines.capacity() : 0;
    for (int records = 0; records < most; ++records) {
        const double at = double(link.WCADDRESS) - frameStart;
        if (linkCalls().winclip("R", piece) != kDone) return true;
        std::string text(size_t(std::min<double>(pieceBytes, std::max(0.0, 65536 - at))), '\0');
        rt().memory().read(frameLinear + uint32_t(at), text.data(), text.size());
        text.resize(std::min(text.size(), text.find('\0')));
        status().step();
        const PastedLine line = pastedLineOf(text, width, mark(), eachLine);
        if (link.WCCOUNT != -1) link.WCADDRESS = double(link.WCADDRESS) - (pieceBytes - line.used);
        piece = line.record;
        if (!clipFile().add()) return false;
    }
    return true;
}

}  // namespace editor
