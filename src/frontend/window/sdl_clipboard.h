// The window system's clipboard through SDL, as the host clipboard's
// first choice while the window runs.
#pragma once

#include "platform/frontend_interface.h"

namespace window {

class SdlClipboard : public vpc::WindowClipboard {
public:
    std::string_view name() const override { return "window"; }
    bool setText(std::string_view utf8) override;
    std::optional<std::string> text() override;
    // The display is gone: nothing reaches it any more.
    void disable() { enabled_ = false; }

private:
    bool enabled_ = true;
};

}  // namespace window
