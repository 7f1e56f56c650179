// The help window; see help_viewer.h.
#include "runtime/help_viewer.h"

#include <algorithm>

#include "runtime/key_codes.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"

namespace rt {

namespace {

// Draws a help window over the program's screen and runs its own key loop until Esc, then puts the
// covered cells and the cursor back. show starts with the requested window, or with a message when
// the file or window is missing. A Page holds the window with its scroll position and selection,
// and pages left through Enter are stacked for Backspace. Drawing and selection both go by
// visibleRefs, which keeps the selection among the references on the page.
constexpr std::string_view kFooter = "Esc=Close  PgUp  PgDn  Enter=Go to  Backspace=Back";

// A help file's or window's name as it is looked up.
std::string upperName(std::string_view s) { return clip(upper(s)); }

// It has no references, so nothing gets selected and Enter does nothing on it.
HelpWindow messageWindow(const std::string& text) {
    HelpWindow w;
    w.title = "Help";
    w.lines = {"", text};
    return w;
}

}  // namespace

void HelpViewer::attach(Runtime& rt) {
    // The callback keeps `this`, so the viewer must stay alive at the same address as long as the
    // runtime may call it.
    rt.setHelpViewer([this](Runtime& r) { show(r); });
}

// The pointer stays valid when more files are loaded, since a std::map does not move its elements.
// Failures are not stored, so the next request asks the loader again.
const HelpFile* HelpViewer::file(const std::string& name, std::string& problem) {
    std::string key = upperName(name);
    auto it = files_.find(key);
    if (it != files_.end()) return &it->second;
    std::optional<std::string> bytes = loader_ ? loader_(key) : std::nullopt;
    if (!bytes) {
        problem = "The help file " + key + " is not there.";
        return nullptr;
    }
    HelpError err;
    std::optional<HelpFile> f = HelpFile::load(std::move(*bytes), err);
    if (!f) {
        problem = "The help file " + key + " cannot be read: " + err.message + ".";
        return nullptr;
    }
    return &files_.emplace(key, std::move(*f)).first->second;
}

uint8_t HelpViewer::selectedColour() const {
    int bg = selectionBg_ ? selectionBg_() : 0;
    // Background in the high four bits, bright white text in the low ones: 1 gives 1Fh, and
    // without a source the result is 0Fh.
    return uint8_t(((bg & 0x0F) << 4) | 0x0F);
}

// Gives indices into window.refs in ascending order, which the Up and Down search relies on.
// References starting beyond the text width are left out, as they would not be seen.
std::vector<int> HelpViewer::visibleRefs(const Page& p) const {
    std::vector<int> v;
    for (size_t i = 0; i < p.window.refs.size(); ++i) {
        const HelpReference& r = p.window.refs[i];
        if (r.line >= p.top && r.line < p.top + kTextRows && r.column < kTextCols) v.push_back(int(i));
    }
    return v;
}

void HelpViewer::selectFirstVisible(Page& p) const {
    std::vector<int> v = visibleRefs(p);
    p.selected = v.empty() ? -1 : v.front();
}

void HelpViewer::draw(Runtime& rt, const Page& p) {
    TextScreen& s = rt.screen();
    s.fill(kTop, kLeft, kHeight, kWidth, Cell{' ', kTextColour});
    // Frame with the title in its top border.
    s.frame(kTop, kLeft, kHeight, kWidth, kFrameColour);
    // Cut to 62 characters, so that with its two spaces it fits between the corners of the
    // 68-column frame.
    std::string title = " " + p.window.title.substr(0, size_t(kWidth - 6)) + " ";
    s.write(kTop, kLeft + (kWidth - int(title.size())) / 2, title, kFrameColour);

    for (int i = 0; i < kTextRows; ++i) {
        int line = p.top + i;
        if (line >= int(p.window.lines.size())) break;
        std::string text = p.window.lines[size_t(line)].substr(0, size_t(kTextCols));
        s.write(kTop + 1 + i, kLeft + 2, text, kTextColour);
    }
    for (int idx : visibleRefs(p)) {
        const HelpReference& r = p.window.refs[size_t(idx)];
        // Colours only the part inside the text area: a reference at column 60 with length 10 gets
        // 4 cells.
        int len = std::min(r.length, kTextCols - r.column);
        s.recolour(kTop + 1 + r.line - p.top, kLeft + 2 + r.column, 1, len,
                   idx == p.selected ? selectedColour() : kRefColour);
    }
    s.write(kTop + kHeight - 2, kLeft + (kWidth - int(kFooter.size())) / 2, kFooter, kTextColour);
}

void HelpViewer::show(Runtime& rt) {
    TextScreen& s = rt.screen();
    // Saved before the first draw, together with the cursor's position and shape before it is
    // hidden; all three are put back at the end.
    SavedRect below = s.save(kTop, kLeft, kHeight, kWidth);
    int cursorRow = 1, cursorCol = 1;
    s.cursorPosition(cursorRow, cursorCol);
    uint16_t cursorShape = s.cursorState();
    s.hideCursor();

    std::string problem;
    const HelpFile* f = file(rt.helpFile(), problem);
    Page page;
    if (f) {
        std::optional<HelpWindow> w = f->window(rt.helpWindow());
        // Only an empty window name falls back to the file's first window; an unknown name gets a
        // message.
        if (!w && !f->names().empty() && upperName(rt.helpWindow()).empty()) w = f->window(f->names().front());
        if (w) page.window = std::move(*w);
        else page.window = messageWindow("There is no help window " + upperName(rt.helpWindow()) + ".");
    } else {
        page.window = messageWindow(problem);
    }
    selectFirstVisible(page);
    std::vector<Page> history;

    for (;;) {
        draw(rt, page);
        int k = rt.keys().waitKeyRaw();
        std::vector<int> vis = visibleRefs(page);
        auto pos = std::find(vis.begin(), vis.end(), page.selected);
        // The last page stays full: 40 lines give 24, and 16 or fewer give 0.
        const int maxTop = std::max(0, int(page.window.lines.size()) - kTextRows);
        if (k == key::Esc || k == key::CtrlEsc) break;
        if (k == key::Right || k == key::Left) {
            if (vis.empty()) continue;
            if (pos == vis.end()) {
                page.selected = vis.front();
            } else if (k == key::Right) {
                // Wraps from the last visible reference to the first, so repeated Right reaches
                // each one on the page without scrolling.
                page.selected = (pos + 1 == vis.end()) ? vis.front() : *(pos + 1);
            } else {
                page.selected = (pos == vis.begin()) ? vis.back() : *(pos - 1);
            }
        } else if (k == key::Down || k == key::Up) {
            // With nothing selected, Down counts from just above the page and Up from just below
            // it, so any visible reference qualifies.
            int line = page.selected >= 0 ? page.window.refs[size_t(page.selected)].line : (k == key::Down ? page.top - 1 : page.top + kTextRows);
            int found = -1;
            if (k == key::Down) {
                for (int idx : vis)
                    if (page.window.refs[size_t(idx)].line > line) {
                        found = idx;
                        break;
                    }
            } else {
                // Going backwards finds the last reference on the nearest higher line, while Down
                // finds the first on the nearest lower one.
                for (auto it = vis.rbegin(); it != vis.rend(); ++it)
                    if (page.window.refs[size_t(*it)].line < line) {
                        found = *it;
                        break;
                    }
            }
            if (found >= 0) {
                page.selected = found;
            } else {
                page.top = std::clamp(page.top + (k == key::Down ? 1 : -1), 0, maxTop);
                std::vector<int> now = visibleRefs(page);
                // After scrolling by one line the selection is kept while it is still visible.
                if (std::find(now.begin(), now.end(), page.selected) == now.end()) selectFirstVisible(page);
            }
        } else if (k == key::PgDn || k == key::PgUp) {
            page.top = std::clamp(page.top + (k == key::PgDn ? kTextRows : -kTextRows), 0, maxTop);
            selectFirstVisible(page);
        } else if (k == key::Enter && page.selected >= 0 && f) {
            std::optional<HelpWindow> w = f->window(page.window.refs[size_t(page.selected)].target);
            if (!w) continue;
            // A copy made before the page is replaced, so Backspace returns to the same scroll
            // position and selection.
            history.push_back(page);
            page = Page{std::move(*w), 0, -1};
            selectFirstVisible(page);
        } else if (k == key::Backspace && !history.empty()) {
            page = history.back();
            history.pop_back();
        }
    }
    s.restore(below);
    s.setCursor(cursorRow, cursorCol);
    s.restoreCursorState(cursorShape);   // hidden stays hidden
}

}  // namespace rt
