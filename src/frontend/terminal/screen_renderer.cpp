// The screen renderer; see screen_renderer.h.
#include "frontend/terminal/screen_renderer.h"

#include <algorithm>

#include "frontend/terminal/cursor_moves.h"
#include "platform/cp437.h"

namespace terminal {

namespace {

// The PC's sixteen colours in attribute order: the ANSI colour number of
// the same hue (ANSI orders red before blue) and the VGA's RGB.  Brown is
// the VGA's dark yellow with its green halved.
struct PcColour {
    uint8_t ansi;
    uint8_t r, g, b;
};
constexpr PcColour kPcColours[16] = {
    {0, 0x00, 0x00, 0x00}, {4, 0x00, 0x00, 0xAA}, {2, 0x00, 0xAA, 0x00}, {6, 0x00, 0xAA, 0xAA},
    {1, 0xAA, 0x00, 0x00}, {5, 0xAA, 0x00, 0xAA}, {3, 0xAA, 0x55, 0x00}, {7, 0xAA, 0xAA, 0xAA},
    {0, 0x55, 0x55, 0x55}, {4, 0x55, 0x55, 0xFF}, {2, 0x55, 0xFF, 0x55}, {6, 0x55, 0xFF, 0xFF},
    {1, 0xFF, 0x55, 0x55}, {5, 0xFF, 0x55, 0xFF}, {3, 0xFF, 0xFF, 0x55}, {7, 0xFF, 0xFF, 0xFF},
};

// A cell's look packs what the terminal must show: the character, the
// foreground, the background, whether it blinks and whether it is
// underlined (monochrome text only).
constexpr uint32_t look(uint8_t ch, unsigned fg, unsigned bg, bool blink, bool underline = false) {
    return ch | (fg << 8) | (bg << 12) | (uint32_t(blink) << 16) | (uint32_t(underline) << 17);
}
constexpr uint8_t lookChar(uint32_t l) { return uint8_t(l); }
constexpr unsigned lookFg(uint32_t l) { return (l >> 8) & 0xF; }
constexpr unsigned lookBg(uint32_t l) { return (l >> 12) & 0xF; }
constexpr bool lookBlink(uint32_t l) { return (l >> 16) & 1; }
constexpr bool lookUnderline(uint32_t l) { return (l >> 17) & 1; }
// Everything of a look but its character: what one SGR sets.
constexpr uint32_t kColourMask = ~uint32_t(0xFF);
// A blank cell (a space, 00h or FFh, not underlined) shows only its
// background: its look is the space, the background and this mark, with
// no foreground or blink, so blanks that differ only in those are equal
// and are written in whatever foreground is in force.
constexpr uint32_t kBlank = uint32_t(1) << 18;
constexpr bool isBlankLook(uint32_t l) { return (l & kBlank) != 0; }
constexpr uint32_t normalised(uint32_t l) {
    const uint8_t ch = lookChar(l);
    if ((ch != 0x00 && ch != 0x20 && ch != 0xFF) || lookUnderline(l)) return l;
    return 0x20 | (lookBg(l) << 12) | kBlank;
}
// Two looks are drawn in one run's colours.
bool drawnAlike(uint32_t a, uint32_t b) {
    if (isBlankLook(a) || isBlankLook(b)) return lookBg(a) == lookBg(b);
    return (a & kColourMask) == (b & kColourMask);
}
// The colours `colours` (a look's, or a run's) are shown by the colours
// in force `inForce` without an SGR.
constexpr bool shownBy(uint32_t colours, uint32_t inForce) {
    if (inForce == 0xFFFFFFFF) return false;
    if (isBlankLook(colours)) return lookBg(colours) == lookBg(inForce);
    return (colours & kColourMask) == (inForce & kColourMask);
}

// A monochrome display's attribute: not colours but black on black
// (foreground and background 0), reverse (background 7 with foreground
// 0), or light text on black, bright with bit 3 and underlined with
// foreground 1.  Bit 7 blinks or, with blinking off, brightens the
// reverse background.
constexpr uint32_t monochromeLook(uint8_t ch, uint8_t attr, bool blinkEnabled) {
    const unsigned fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    const bool bit7 = (attr & 0x80) != 0;
    const bool blink = blinkEnabled && bit7;
    if (bg == 7 && fg == 0) return look(ch, 0, !blinkEnabled && bit7 ? 15 : 7, blink);
    if (bg == 0 && fg == 0) return look(ch, 0, 0, blink);
    return look(ch, (attr & 0x08) ? 15 : 7, 0, blink, fg == 1);
}

void appendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

void appendColour(std::string& out, ColorMode mode, unsigned pc, bool background) {
    const PcColour& c = kPcColours[pc];
    if (mode == ColorMode::TrueColor) {
        out += background ? "48;2;" : "38;2;";
        appendNumber(out, c.r);
        out += ';';
        appendNumber(out, c.g);
        out += ';';
        appendNumber(out, c.b);
        return;
    }
    const unsigned base = background ? (pc < 8 ? 40 : 100) : (pc < 8 ? 30 : 90);
    appendNumber(out, base + c.ansi);
}

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// A frame this short reaches the terminal in one piece anyway: it is not
// worth the two mode switches.
constexpr size_t kSyncMinimum = 1024;

}  // namespace

ScreenRenderer::ScreenRenderer(RendererOptions options) : options_(options) {
    for (unsigned b = 0; b < 256; ++b) glyphs_[b] = vpc::cp437::glyphUtf8(uint8_t(b));
}

std::string ScreenRenderer::tooSmallMessage(int needCols, int needRows, int cols, int rows) {
    return "editdem needs a terminal of at least " + std::to_string(needCols) + " x " +
           std::to_string(needRows) + "; this one is " + std::to_string(cols) + " x " + std::to_string(rows);
}

void ScreenRenderer::setTerminalSize(int cols, int rows) {
    termCols_ = std::max(0, cols);
    termRows_ = std::max(0, rows);
    invalidate();
}

void ScreenRenderer::invalidate() {
    shownValid_ = false;
    messageShown_ = false;
    curRow_ = curCol_ = -1;
    curLook_ = kUnknown;
    cursorVisible_.reset();
    cursorShape_.reset();
}

void ScreenRenderer::setColorMode(ColorMode mode) {
    if (options_.color == mode) return;
    options_.color = mode;
    invalidate();
}

void ScreenRenderer::render(const vpc::ScreenView& view, std::string& out) {
    if (!view.cells || view.cols <= 0 || view.rows <= 0) return;
    const size_t bytes = size_t(view.cols) * size_t(view.rows) * 2;
    if (haveView_ && (view.cols != view_.cols || view.rows != view_.rows)) shownValid_ = false;
    cells_.assign(view.cells, view.cells + bytes);
    view_ = view;
    view_.cells = cells_.data();
    view_.fontRam = nullptr;   // a terminal cannot show redefined glyphs
    haveView_ = true;
    draw(out);
}

void ScreenRenderer::rerender(std::string& out) {
    if (haveView_) draw(out);
}

uint32_t ScreenRenderer::lookAt(int index) const {
    const uint8_t ch = cells_[size_t(index) * 2];
    const uint8_t attr = cells_[size_t(index) * 2 + 1];
    if (view_.monochrome) return monochromeLook(ch, attr, view_.blink);
    // Attribute bit 7 blinks the character, or with blinking switched
    // off selects the bright half of the background colours.
    if (view_.blink) return look(ch, attr & 0x0F, (attr >> 4) & 0x07, (attr & 0x80) != 0);
    return look(ch, attr & 0x0F, attr >> 4, false);
}

void ScreenRenderer::draw(std::string& out) {
    const bool unknownSize = termCols_ == 0 || termRows_ == 0;
    if (!unknownSize && (termCols_ < view_.cols || termRows_ < view_.rows)) {
        drawTooSmall(out);
        return;
    }
    std::string body;
    if (!shownValid_) {
        // Clear the whole terminal once, the part beside the PC screen too.
        body += "\x1b[0m\x1b[2J";
        shown_.assign(size_t(view_.cols) * size_t(view_.rows), kUnknown);
        shownUnknown_ = true;   // nothing to move
        curLook_ = kUnknown;
        curRow_ = curCol_ = -1;
        cursorVisible_.reset();
        shownValid_ = true;
        messageShown_ = false;
    }
    drawCells(body);
    drawCursor(body);
    if (body.empty()) return;
    const bool sync = options_.synchronizedOutput && body.size() >= kSyncMinimum;
    if (sync) out += kSyncBegin;
    out += body;
    if (sync) out += kSyncEnd;
}

void ScreenRenderer::drawTooSmall(std::string& out) {
    if (messageShown_ && messageCols_ == termCols_ && messageRows_ == termRows_) return;
    std::string line = tooSmallMessage(view_.cols, view_.rows, termCols_, termRows_);
    if (line.size() > size_t(termCols_)) line.resize(size_t(termCols_));
    out += "\x1b[0m\x1b[2J\x1b[H";
    out += line;
    out += "\x1b[?25l";
    messageShown_ = true;
    messageCols_ = termCols_;
    messageRows_ = termRows_;
    // Whatever comes next redraws the PC screen whole.
    shownValid_ = false;
    curRow_ = curCol_ = -1;
    curLook_ = kUnknown;
    cursorVisible_ = false;
}

void ScreenRenderer::drawCells(std::string& body) {
    const int cols = view_.cols, rows = view_.rows;
    target_.resize(size_t(cols) * size_t(rows));
    for (int i = 0; i < cols * rows; ++i) target_[size_t(i)] = normalised(lookAt(i));
    // The terminal moves whole rows and row ends itself where that saves
    // bytes; it does so across its full width, so only when that is the
    // PC screen's.
    const bool whole = shownUnknown_;
    if (termCols_ == cols && !whole) moveShifted(body);
    shownUnknown_ = false;
    collectRuns();
    drawRuns(whole, body);
}

void ScreenRenderer::moveShifted(std::string& body) {
    const int cols = view_.cols;
    if (const auto shift = findRowShift(shown_, target_, cols, view_.rows)) shiftRows(*shift, body);
    for (int row = 0; row < view_.rows; ++row) {
        const size_t start = size_t(row) * size_t(cols);
        if (const auto shift = findCellShift(shown_.data() + start, target_.data() + start, cols, drawnAlike))
            shiftCells(row, *shift, body);
    }
}

void ScreenRenderer::drawRuns(bool whole, std::string& body) {
    // The runs in the colours in force go first, so that a frame which
    // changes one colour's cells (typing) sets no colour.
    const uint32_t inForce = curLook_;
    size_t others = 0;
    for (const Run& run : runs_) {
        if (shownBy(run.colours, inForce))
            drawRun(run, body);
        else
            ++others;
    }
    if (others == 0) return;
    // Where the cursor is to stay where those runs left it (after the
    // character typed), the others may be drawn between saving the cursor
    // and restoring it (DECSC, DECRC: its place and its colours): taken
    // when that is shorter than moving back and setting the colours again.
    const bool canSave = curRow_ >= 0 && curCol_ >= 0 && curLook_ != kUnknown && cursorWanted() &&
                         view_.cursorRow == curRow_ && view_.cursorCol == curCol_;
    const int savedRow = curRow_, savedCol = curCol_;
    const uint32_t savedLook = curLook_;
    std::string rest;
    drawOthers(inForce, whole, rest);
    if (canSave) {
        const int endRow = curRow_, endCol = curCol_;
        const uint32_t endLook = curLook_;
        std::string back;
        moveTo(savedRow, savedCol, back);
        setLook(savedLook, back);
        if (back.size() > 4) {
            // The state is now what the restore leaves.
            body += "\x1b" "7";
            body += rest;
            body += "\x1b" "8";
            return;
        }
        curRow_ = endRow;
        curCol_ = endCol;
        curLook_ = endLook;
    }
    body += rest;
}

void ScreenRenderer::drawOthers(uint32_t inForce, bool whole, std::string& body) {
    std::vector<const Run*> left;
    for (const Run& run : runs_)
        if (!shownBy(run.colours, inForce)) left.push_back(&run);
    // A few runs (the status fields of a key's frame) are drawn cheapest
    // next first: the move to it and its colours; more, or a whole screen,
    // go row by row.
    constexpr size_t kOrderedRuns = 8;
    if (whole || left.size() > kOrderedRuns) {
        for (const Run* run : left) drawRun(*run, body);
        return;
    }
    while (!left.empty()) {
        size_t best = 0, bestCost = SIZE_MAX;
        for (size_t i = 0; i < left.size(); ++i) {
            std::string bytes;
            appendCursorMove(curRow_, curCol_, left[i]->row, left[i]->col, bytes);
            bytes += sgr(curLook_, lookFor(curLook_, left[i]->colours));
            if (bytes.size() < bestCost) {
                bestCost = bytes.size();
                best = i;
            }
        }
        drawRun(*left[best], body);
        left.erase(left.begin() + ptrdiff_t(best));
    }
}

bool ScreenRenderer::cursorWanted() const {
    return view_.cursorVisible && view_.cursorStart <= view_.cursorEnd && view_.cursorRow >= 0 &&
           view_.cursorRow < view_.rows && view_.cursorCol >= 0 && view_.cursorCol < view_.cols;
}

void ScreenRenderer::shiftRows(const RowShift& shift, std::string& body) {
    const int d = shift.lines > 0 ? shift.lines : -shift.lines;
    // A scroll region over the band (setting it homes the cursor), the
    // lines inserted or deleted at its top, and the region back to the
    // whole terminal (homing the cursor again).
    body += "\x1b[";
    appendNumber(body, unsigned(shift.top + 1));
    body += ';';
    appendNumber(body, unsigned(shift.bottom + 1));
    body += 'r';
    curRow_ = curCol_ = 0;
    moveTo(shift.top, 0, body);
    body += "\x1b[";
    if (d > 1) appendNumber(body, unsigned(d));
    body += shift.lines > 0 ? 'L' : 'M';
    body += "\x1b[r";
    curRow_ = curCol_ = 0;
    applyRowShift(shown_, view_.cols, shift, kUnknown);
}

void ScreenRenderer::shiftCells(int row, const CellShift& shift, std::string& body) {
    const int k = shift.cells > 0 ? shift.cells : -shift.cells;
    const bool keepsEnd = shift.end < view_.cols;
    auto send = [&](int col, char final) {
        moveTo(row, col, body);
        body += "\x1b[";
        if (k > 1) appendNumber(body, unsigned(k));
        body += final;
    };
    // Inserting pushes the row's end right and deleting pulls it left: the
    // cells that stay are held by deleting before the insert, or inserting
    // after the delete, just short of them.
    if (shift.cells > 0) {
        if (keepsEnd) send(shift.end - k, 'P');
        send(shift.col, '@');
    } else {
        send(shift.col, 'P');
        if (keepsEnd) send(shift.end - k, '@');
    }
    applyCellShift(shown_.data() + size_t(row) * size_t(view_.cols), shift, kUnknown);
}


void ScreenRenderer::collectRuns() {
    const int cols = view_.cols;
    runs_.clear();
    for (int row = 0; row < view_.rows; ++row) {
        const size_t base = size_t(row) * size_t(cols);
        const size_t rowStart = runs_.size();
        for (int col = 0; col < cols;) {
            if (shown_[base + size_t(col)] == target_[base + size_t(col)]) {
                ++col;
                continue;
            }
            Run run{row, col, col, target_[base + size_t(col)] & kColourMask};
            while (run.end < cols && shown_[base + size_t(run.end)] != target_[base + size_t(run.end)] &&
                   joinColours(run.colours, target_[base + size_t(run.end)]))
                ++run.end;
            col = run.end;
            // A short gap of unchanged cells that the run's colours show is
            // written again when that is shorter than moving over it.
            if (runs_.size() > rowStart) {
                Run& last = runs_.back();
                uint32_t joined = last.colours;
                if (gapIsCheap(row, last.end, run.col, joined) && joinColours(joined, run.colours)) {
                    last.end = run.end;
                    last.colours = joined;
                    continue;
                }
            }
            runs_.push_back(run);
        }
    }
}

bool ScreenRenderer::joinColours(uint32_t& colours, uint32_t l) {
    if (!drawnAlike(colours, l)) return false;
    if (isBlankLook(colours)) colours = l & kColourMask;   // the first colours not a blank's
    return true;
}

bool ScreenRenderer::gapIsCheap(int row, int from, int to, uint32_t& colours) const {
    const size_t base = size_t(row) * size_t(view_.cols);
    const int gap = to - from;
    const size_t moveBytes = gap == 1 ? 3 : gap < 10 ? 4 : 5;   // CSI n C
    size_t bytes = 0;
    for (int c = from; c < to; ++c) {
        const uint32_t l = target_[base + size_t(c)];
        if (!joinColours(colours, l)) return false;
        bytes += glyphs_[lookChar(l)].size();
        if (bytes > moveBytes) return false;
    }
    return true;
}

void ScreenRenderer::drawRun(const Run& run, std::string& body) {
    const size_t base = size_t(run.row) * size_t(view_.cols);
    moveTo(run.row, run.col, body);
    // Every cell of the run shows in the run's colours.
    setLook(run.colours, body);
    int col = run.col;
    while (col < run.end) {
        const uint32_t l = target_[base + size_t(col)];
        if (const int n = erasable(run, col); n > 0) {
            // ECH blanks n cells in the background in force and leaves the
            // cursor where it is.
            body += "\x1b[";
            if (n > 1) appendNumber(body, unsigned(n));
            body += 'X';
            std::fill_n(shown_.begin() + ptrdiff_t(base + size_t(col)), n, l);
            col += n;
            if (col < run.end) {
                body += "\x1b[";
                appendNumber(body, unsigned(n));
                body += 'C';
            } else {
                curCol_ = col - n;
                return;
            }
            continue;
        }
        body += glyphs_[lookChar(l)];
        shown_[base + size_t(col)] = l;
        ++col;
    }
    // The cursor stops at the terminal's last column (autowrap is off, but
    // a terminal that keeps it on would wrap with the next character): its
    // place there is not relied upon.
    curCol_ = run.end < termCols_ || termCols_ == 0 ? run.end : -1;
}

int ScreenRenderer::erasable(const Run& run, int col) const {
    if (!options_.eraseInBackground) return 0;
    const size_t base = size_t(run.row) * size_t(view_.cols);
    const uint32_t l = target_[base + size_t(col)];
    if (!isBlankLook(l)) return 0;
    int n = 1;
    while (col + n < run.end && target_[base + size_t(col + n)] == l) ++n;
    // CSI n X, and CSI n C past the blanks when the run goes on, against
    // n spaces.
    const size_t digits = n >= 100 ? 3 : n >= 10 ? 2 : 1;
    const size_t cost = 3 + digits + (col + n < run.end ? 3 + digits : 0);
    return cost < size_t(n) ? n : 0;
}


void ScreenRenderer::drawCursor(std::string& body) {
    const int height = std::max(1, view_.cellHeight);
    if (!cursorWanted()) {
        if (cursorVisible_ != false) body += "\x1b[?25l";
        cursorVisible_ = false;
        return;
    }
    // A cursor in the lowest part of the cell (scan lines 6-7 of 8, 13-15
    // of 16) shows as an underline; a taller one as a block.
    const Shape shape = view_.cursorStart * 8 >= height * 5 ? Shape::Underline : Shape::Block;
    if (cursorShape_ != shape) {
        if (options_.cursor == CursorStyle::LinuxConsole)
            body += shape == Shape::Underline ? "\x1b[?2c" : "\x1b[?6c";
        else
            body += shape == Shape::Underline ? "\x1b[3 q" : "\x1b[1 q";   // blinking, as a PC's
        cursorShape_ = shape;
    }
    moveTo(view_.cursorRow, view_.cursorCol, body);
    if (cursorVisible_ != true) body += "\x1b[?25h";
    cursorVisible_ = true;
}

void ScreenRenderer::moveTo(int row, int col, std::string& out) {
    appendCursorMove(curRow_, curCol_, row, col, out);
    curRow_ = row;
    curCol_ = col;
}

uint32_t ScreenRenderer::lookFor(uint32_t inForce, uint32_t l) {
    if (!isBlankLook(l)) return l;
    // A blank needs only its background: the foreground in force stays,
    // without underlining (which shows on a blank).
    if (inForce == kUnknown) return look(' ', 7, lookBg(l), false);
    if (lookBg(inForce) == lookBg(l) && !lookUnderline(inForce)) return inForce;
    return look(' ', lookFg(inForce), lookBg(l), lookBlink(inForce));
}

std::string ScreenRenderer::sgr(uint32_t from, uint32_t to) const {
    const bool unknown = from == kUnknown;
    std::string params;
    auto add = [&](auto&& append) {
        if (!params.empty()) params += ';';
        append();
    };
    // The look is unknown only right after an SGR reset, which stops blinking
    // and underlining.
    if (unknown ? lookBlink(to) : lookBlink(from) != lookBlink(to)) add([&] { params += lookBlink(to) ? "5" : "25"; });
    if (unknown ? lookUnderline(to) : lookUnderline(from) != lookUnderline(to))
        add([&] { params += lookUnderline(to) ? "4" : "24"; });
    if (unknown || lookFg(from) != lookFg(to)) add([&] { appendColour(params, options_.color, lookFg(to), false); });
    if (unknown || lookBg(from) != lookBg(to)) add([&] { appendColour(params, options_.color, lookBg(to), true); });
    return params.empty() ? params : "\x1b[" + params + "m";
}

void ScreenRenderer::setLook(uint32_t l, std::string& out) {
    const uint32_t to = lookFor(curLook_, l);
    out += sgr(curLook_, to);
    curLook_ = to & ~uint32_t(0xFF);
}


}  // namespace terminal
