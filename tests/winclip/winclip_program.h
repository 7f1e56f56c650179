// A small program around WINCLIP for its tests: the function registered
// as the program registers it, on a PC whose expanded memory, DOS-box
// services and INT 67h the test chooses, with its own globals (the link's
// group, INWINDOWS, the page frame) and a watch on the stop box, which is
// answered with Enter and remembered.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "binding/routine.h"
#include "platform/host/clipboard.h"
#include "platform/pc/pc.h"
#include "runtime/program_host.h"
#include "support/fake_frontend.h"
#include "winclip/winclip.h"

namespace winclip::test {

struct Globals : bind::Group<Globals> {
    using Group::Group;
    LinkGlobals WC{this};
    bind::Short INWINDOWS{this, 1};
    bind::Long EMSFRAME{this};
    bind::Str<160> PIECE{this};
    bind::Str<8> SHORTPIECE{this};
};

inline bind::Table programTable() {
    return {{"EDITD-16.PRC", false, {bind::TableRoutine{"WINCLIP", bind::layout::RoutineKind::Procedure, {}}}}};
}

inline vpc::Settings settings(unsigned emsPages) {
    vpc::Settings s;
    s.emsPages = emsPages;
    return s;
}

// The clipboard tools of the test's host are never used: the host
// clipboard is this run's own.
inline bool noDesktop() {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    return true;
}

class WinclipProgram {
public:
    explicit WinclipProgram(unsigned emsPages = 256) : pc_(fe, settings(emsPages)) {
        bind::Code code;
        registerWinclip(code, host_, [this] { return ClipGlobals{g->WC, g->INWINDOWS, g->EMSFRAME}; });
        host_.build(programTable(), code, bind::layoutOf<Globals>());
        g.emplace(host_.globals<Globals>());
        g->EMSFRAME = frameSegment();
        winclip_.emplace(host_.binder(), "WINCLIP");
        // Every wait with nothing queued is the stop box asking: keep what
        // it says and answer Enter.
        fe.onWait = [this] {
            if (queued_ > 0) {
                --queued_;
                return;
            }
            stops.push_back(screenText());
            queueEnter();
        };
    }

    std::string operator()(const std::string& command) { return (*winclip_)(command); }
    template <class V>
    std::string operator()(const std::string& command, const V& second) {
        return (*winclip_)(command, second);
    }

    vpc::Pc& pc() { return pc_; }
    uint32_t frameLinear() const { return uint32_t(frame_) << 4; }
    // Where WCADDRESS points, as an offset into the frame.
    int64_t addressOffset() const { return int64_t(double(g->WC.WCADDRESS) - double(frame_) * 65536); }
    unsigned freePages() {
        vpc::Regs r;
        r.ax = 0x4200;
        pc_.machine().interrupt(0x67, r);
        return r.bx;
    }

    vpc::testing::FakeFrontend fe;
    std::optional<Globals> g;
    std::vector<std::string> stops;   // the screen at each stop box

private:
    uint16_t frameSegment() {
        vpc::Regs r;
        r.ax = 0x4100;
        pc_.machine().interrupt(0x67, r);
        frame_ = r.ah() == 0 ? r.bx : 0xD000;
        return frame_;
    }
    std::string screenText() {
        std::string s;
        for (int i = 0; i < 80 * 25; ++i) s.push_back(char(pc_.memory().read8(0xB8000 + uint32_t(i) * 2)));
        return s;
    }
    void queueEnter() {
        fe.queue(vpc::KeyEvent{vpc::Key::Enter, vpc::KeyAction::Press});
        fe.queue(vpc::KeyEvent{vpc::Key::Enter, vpc::KeyAction::Release});
        queued_ = 2;
    }

    vpc::Pc pc_;
    rt::ProgramHost host_{pc_};
    std::optional<bind::Function<std::string>> winclip_;
    uint16_t frame_ = 0;
    int queued_ = 0;
};

}  // namespace winclip::test
