// The screen as a picture for the script's `png` command: a copy of what
// was last presented (text memory, font RAM and how the adapter draws),
// drawn by the window's renderer and written as a PNG.
//
// The copy is needed for the same reason as the text snapshot's: the
// view points into the machine's memory, which changes as the program
// runs and is gone once the program ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/render/blink_phase.h"
#include "platform/frontend_interface.h"

namespace headless {

class ScreenPicture {
public:
    void take(const vpc::ScreenView& view);
    // Draws the copy in `phase` and writes it to `path`; the reason when
    // that failed.
    std::optional<std::string> writePng(const std::string& path, render::BlinkPhase phase) const;

private:
    vpc::ScreenView view_;
    std::vector<uint8_t> cells_;
    std::vector<uint8_t> fontRam_;
    bool taken_ = false;
};

}  // namespace headless
