// The help window: shows a window of a help file with its
// cross-references; the selection moves between the references shown on
// the page (Right, Left; Down and Up to a reference on a lower or higher
// line, scrolling when there is none), Enter follows the selected one,
// Backspace goes back, PgUp/PgDn page, Esc closes.
//
// The selected reference is drawn on a background colour the program
// chooses (its mouse library finds a clicked reference by stepping the
// selection with Right until the clicked cell shows that background), so
// the selection must only ever move among the references on the page.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/help_file.h"

namespace rt {

class Runtime;

class HelpViewer {
public:
    // Window geometry (1-based screen rows and columns, frame included).
    static constexpr int kTop = 3, kLeft = 7, kHeight = 20, kWidth = 68;
    static constexpr int kTextRows = kHeight - 4;   // frame, text, footer, frame
    static constexpr int kTextCols = kWidth - 4;
    static constexpr uint8_t kTextColour = 0x30;    // black on cyan
    static constexpr uint8_t kRefColour = 0x3E;     // yellow on cyan
    static constexpr uint8_t kFrameColour = 0x3F;

    // Reads a help file's bytes by the program's name for it; no value
    // when there is no such file.
    using Loader = std::function<std::optional<std::string>(const std::string& name)>;

    explicit HelpViewer(Loader loader) : loader_(std::move(loader)) {}

    // The background of the selected reference (0-15); default 0.
    void setSelectionBackground(std::function<int()> source) { selectionBg_ = std::move(source); }

    // Shows the runtime's current help window until Esc.
    void show(Runtime& rt);
    // Registers this viewer as the runtime's help (F1 and requests).
    void attach(Runtime& rt);

private:
    struct Page {
        HelpWindow window;
        int top = 0;
        int selected = -1;   // index into window.refs
    };
    const HelpFile* file(const std::string& name, std::string& problem);
    void draw(Runtime& rt, const Page& p);
    std::vector<int> visibleRefs(const Page& p) const;
    void selectFirstVisible(Page& p) const;
    uint8_t selectedColour() const;

    Loader loader_;
    std::function<int()> selectionBg_;
    std::map<std::string, HelpFile> files_;
};

}  // namespace rt
