// The whole virtual PC: the core machine with every device installed in
// the order a PC boots (BIOS, video, timer chip, DOS, drivers).  The
// application builds one with a frontend and settings and runs the
// program on it; tests build one with a fake frontend.
#pragma once

#include <memory>

#include "platform/core/machine.h"
#include "platform/frontend_interface.h"
#include "platform/settings.h"

namespace vpc {

class Keyboard;
class BiosTimer;
class Video;
class Pit;
class Dos;
class MouseDriver;
class Ems;
class Multiplex;
class Desqview;
namespace host {
class HostClipboard;
}

class Pc {
public:
    Pc(Frontend& frontend, Settings settings);
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    Machine& machine() { return machine_; }
    Memory& memory() { return machine_.memory(); }

    // INT n with `regs`, returning the registers the handler left.
    Regs int86(uint8_t n, Regs regs) {
        machine_.interrupt(n, regs);
        return regs;
    }

    // The adapter the video BIOS reports (the setting, else the frontend's).
    Adapter adapter() const { return adapter_; }
    bool mousePresent() const { return mousePresent_; }

    Keyboard& keyboard() { return *keyboard_; }
    Video& video() { return *video_; }
    Dos& dos() { return *dos_; }
    MouseDriver& mouse() { return *mouse_; }
    Ems& ems() { return *ems_; }
    Multiplex& multiplex() { return *multiplex_; }
    host::HostClipboard& clipboard() { return *clipboard_; }

private:
    Machine machine_;
    Adapter adapter_;
    bool mousePresent_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<BiosTimer> timer_;
    std::unique_ptr<Video> video_;
    std::unique_ptr<Pit> pit_;
    std::unique_ptr<Dos> dos_;
    std::unique_ptr<MouseDriver> mouse_;
    std::unique_ptr<Ems> ems_;
    std::unique_ptr<host::HostClipboard> clipboard_;
    std::unique_ptr<Multiplex> multiplex_;
    std::unique_ptr<Desqview> desqview_;   // only with the setting
};

}  // namespace vpc
