// Assembles the virtual PC; see pc.h.  The order is a PC's boot order:
// the BIOS (keyboard, timer, video) first, then the timer chip, then DOS
// and the drivers DOS would load, each hooking what it needs, and last
// the multitasking host around the DOS box.
#include "platform/pc/pc.h"

#include "platform/bios/keyboard.h"
#include "platform/bios/timer.h"
#include "platform/dos/dos.h"
#include "platform/ems/ems.h"
#include "platform/host/clipboard.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/multiplex/desqview.h"
#include "platform/multiplex/multiplex.h"
#include "platform/pit/pit.h"
#include "platform/video/video.h"

namespace vpc {

Pc::Pc(Frontend& frontend, Settings settings)
    : machine_(frontend, std::move(settings)),
      adapter_(machine_.settings().adapter.value_or(frontend.caps().adapter)),
      mousePresent_(machine_.settings().mouse && frontend.caps().mouse) {
    const Settings& s = machine_.settings();

    keyboard_ = std::make_unique<Keyboard>(machine_);
    keyboard_->install();
    timer_ = std::make_unique<BiosTimer>(machine_);
    timer_->install();
    video_ = std::make_unique<Video>(machine_, adapter_);
    video_->install();
    pit_ = std::make_unique<Pit>(machine_);
    pit_->install();

    dos_ = std::make_unique<Dos>(machine_);
    dos_->install();
    mouse_ = std::make_unique<MouseDriver>(machine_, mousePresent_);
    mouse_->install();
    ems_ = std::make_unique<Ems>(machine_, s.emsPages);
    ems_->install();
    clipboard_ = std::make_unique<host::HostClipboard>(&frontend);
    multiplex_ = std::make_unique<Multiplex>(machine_, *clipboard_, s.windowsServices);
    multiplex_->install();
    if (s.desqview) {
        desqview_ = std::make_unique<Desqview>(machine_);
        desqview_->install();
    }
}

Pc::~Pc() = default;

}  // namespace vpc
