// SHADOW, BULLET, REBULLET, SCROLLBAR, CLS_ and EXISTFILE; see
// screen_utils.h.  Every cell goes through the library's clipped text
// access, so a window partly off the screen draws only what lies on it.
#include "mouse/screen_utils.h"

#include "mouse/ml2_start.h"

namespace mouse {

namespace {
// Draws windows, their shadows, indicators and scroll bars into the text cells, and answers
// whether a file exists. shadow does the most: it records the window's origin, frames it, ghosts
// the list below, paints the new list and lays the shadows last. bullet then works from the list
// held in CURRENT and keeps its own position, which rebullet uses to draw again. The drawing
// routines return at once until the library has started.
constexpr uint8_t kMarker = '*';
constexpr uint8_t kUpArrow = 0x18, kDownArrow = 0x19;
constexpr size_t kMaxFileName = 299;

namespace flag {
// kRight and kBottom say that the window's size includes a column or row for the shadow, which the
// frame must leave free.
constexpr uint8_t kRight = 0x01, kBottom = 0x02, kBlankCorner = 0x20, kNoDimming = 0x80;
}

// The frame's attribute, when the top-left cell asks for a frame.
std::optional<uint8_t> frameAttribute(Ml2& ml2, int top, int left, uint8_t flags) {
    if (!Ml2::onScreen(top, left)) return std::nullopt;
    if (ml2.ch(top, left) == kMarker) return ml2.attr(top, left);
    if (ml2.ch(top + 1, left) == kMarker) return ml2.attr(top + 1, left);
    // Keeps the background and takes the frame colour as foreground: attribute 0x17 with FRAMEFG
    // 0x0E gives 0x1E.
    if ((flags & flag::kBlankCorner) && ml2.ch(top, left) == ' ')
        return uint8_t((ml2.attr(top, left) & 0xF0) | (ml2.colours().FRAMEFG & 0x0F));
    return std::nullopt;
}

// Goes clockwise from the top-left corner. FRAMECHARS counts from 1, odd numbers being corners and
// even ones sides. The sizes are those inside the border: top 4 with innerHeight 3 puts the bottom
// line on row 8.
void drawFrame(Ml2& ml2, int top, int left, int innerHeight, int innerWidth, uint8_t a) {
    MouseGroup g = ml2.group();
    auto frame = [&](int k) { return uint8_t(g.FRAMECHARS[k].str()[0]); };
    const int bottom = top + innerHeight + 1, right = left + innerWidth + 1;
    ml2.put(top, left, frame(1), a);
    for (int c = left + 1; c < right; ++c) ml2.put(top, c, frame(2), a);
    ml2.put(top, right, frame(3), a);
    for (int r = top + 1; r < bottom; ++r) ml2.put(r, right, frame(4), a);
    ml2.put(bottom, right, frame(5), a);
    for (int c = right - 1; c > left; --c) ml2.put(bottom, c, frame(6), a);
    ml2.put(bottom, left, frame(7), a);
    for (int r = bottom - 1; r > top; --r) ml2.put(r, left, frame(8), a);
}

// Text gives way to a space, while codes from 0x80 up, such as blocks and lines, stay. The
// attribute is kept.
void blankIfLow(Ml2& ml2, int row, int col) {
    if (ml2.ch(row, col) < 0x80) ml2.setCh(row, col, ' ');
}

void rightShadow(Ml2& ml2, int top, int bottom, int col) {
    const ColourRecord& c = ml2.colours();
    blankIfLow(ml2, top, col);
    // Stops above the bottom row, because the corner cell belongs to the run of bottomShadow.
    for (int r = top + 1; r <= bottom - 1; ++r) {
        const uint8_t a = ml2.attr(r, col);
        if (c.SHADOWRIGHT == 0) {
            // Turns the background black and keeps the foreground and bit 7: 0x1F becomes 0x0F.
            ml2.setAttr(r, col, uint8_t(a & 0x8F));
        } else {
            ml2.setCh(r, col, c.SHADOWRIGHT);
            // A zero SHADOWATTR means the colour comes from the cell: the background stays and the
            // foreground turns black, so 0x1F becomes 0x10.
            ml2.setAttr(r, col, c.SHADOWATTR != 0 ? uint8_t(c.SHADOWATTR) : uint8_t(a & 0x70));
        }
    }
}

void bottomShadow(Ml2& ml2, int row, int left, int right) {
    const ColourRecord& c = ml2.colours();
    blankIfLow(ml2, row, left);
    for (int col = left + 1; col <= right; ++col) {
        const uint8_t a = ml2.attr(row, col), ch = ml2.ch(row, col);
        // An upper half block would lose the colour of a cell whose lower half is foreground. Such
        // a cell becomes a lower half block on black instead: 0xDB in 0x1E turns into 0xDC in
        // 0x0E, dark above and still yellow below.
        if (c.SHADOWBOTTOM == 0xDF && (ch == 0xDB || ch == 0xDC)) {
            ml2.put(row, col, 0xDC, uint8_t(a & 0x0F));
        } else if (c.SHADOWBOTTOM == 0) {
            ml2.setAttr(row, col, uint8_t(a & 0x8F));
        } else {
            ml2.setCh(row, col, c.SHADOWBOTTOM);
            ml2.setAttr(row, col, c.SHADOWATTR != 0 ? uint8_t(c.SHADOWATTR) : uint8_t(a & 0xF0));
        }
    }
}

// The label's indicator: check box by its state, radio button by the
// field's text on the screen.
std::string indicator(Ml2& ml2, int kind, int labelRow, int labelCol, int labelWidth, int fieldRow, int fieldCol,
                      int fieldWidth) {
    MouseGroup g = ml2.group();
    // The toggle arrays have 32 elements counted from 1; any other kind gets an empty string and
    // so draws nothing.
    if (kind < 1 || kind > 32) return {};
    if (g.TOGGLEISCHECK[kind] != 0) return g.TOGGLESTATE[kind].str() == " " ? g.CHECKOFF.str() : g.CHECKON.str();
    const int skip = g.INDICATORWIDTH;
    // The label's text starts after the indicator. With a label of 14, a skip of 4 and a field of
    // 8, 8 characters are compared. A label no wider than the skip leaves nothing to compare and
    // shows as off.
    const int n = std::min(labelWidth - skip, fieldWidth);
    bool same = n > 0;
    for (int k = 0; k < n && same; ++k) same = ml2.ch(labelRow, labelCol + skip + k) == ml2.ch(fieldRow, fieldCol + k);
    return same ? g.RADIOON.str() : g.RADIOOFF.str();
}

}  // namespace

void shadow(Ml2& ml2, bind::ExtensionCall& c) {
    if (!ml2.started()) return;
    MouseGroup g = ml2.group();
    HotData& h = ml2.hot();
    const int row = c.shortInt(1), col = c.shortInt(2), height = c.shortInt(3), width = c.shortInt(4);
    const uint8_t flags = uint8_t(int16_t(c.shortInt(5)));
    const bind::StrRef list = c.str(6);
    // Stops the double-click countdown, so a press from before this window cannot pair with one
    // after it.
    ml2.driver().DOUBLECOUNT = -1;
    // Read before the new origin overwrites them, as ghostList still needs the old one.
    const int belowRow = h.CURRENT.WINROW, belowCol = h.CURRENT.WINCOL;
    h.CURRENT.WINROW = int16_t(row);
    h.CURRENT.WINCOL = int16_t(col);
    // From positions counted from 1 to cells counted from 0, last cell included: row 5 with height
    // 4 covers rows 4 to 7.
    const int top = row - 1, left = col - 1, bottom = top + height - 1, right = left + width - 1;

    if (std::optional<uint8_t> a = frameAttribute(ml2, top, left, flags)) {
        // Two columns go to the border and one to the shadow: width 20 leaves 17 inside, the right
        // border falls on left + 18, and left + 19 stays for the shadow.
        const int innerWidth = width - 2 - ((flags & flag::kRight) ? 1 : 0);
        const int innerHeight = height - 2 - ((flags & flag::kBottom) ? 1 : 0);
        drawFrame(ml2, top, left, std::max(innerHeight, 0), std::max(innerWidth, 0), *a);
    }
    // CURRENT still describes the earlier list here, so this has to come before paintList.
    if (!(flags & flag::kNoDimming) && g.GHOSTON == "Y")
        ghostList(ml2, h.CURRENT.ADDRESS.linear(), uint16_t(int16_t(h.CURRENT.LENGTH)), belowRow, belowCol);
    paintList(ml2, list.address(), list.length(), row, col);
    if (g.SHADOWON == "Y") {
        if (flags & flag::kRight) rightShadow(ml2, top, bottom, right);
        if (flags & flag::kBottom) bottomShadow(ml2, bottom, left, right);
    }
}

void bullet(Ml2& ml2, int row, int col) {
    if (!ml2.started()) return;
    MouseGroup g = ml2.group();
    HotData& h = ml2.hot();
    if (g.INDICATORSON == 0) return;
    g.INDICATORSDRAWN = 1;
    h.BULLETROW = int16_t(row);
    h.BULLETCOL = int16_t(col);
    const int offset = g.INDICATOROFS - 1;
    // No label matches kind -1, so labels ahead of the first field record get no indicator.
    int fieldRow = 0, fieldCol = 0, fieldWidth = 0, fieldKind = -1;
    const uint32_t list = h.CURRENT.ADDRESS.linear();
    // Records are 6 bytes long; a shorter rest at the end is ignored.
    const int records = int16_t(h.CURRENT.LENGTH) / 6;
    for (int i = 0; i < records; ++i) {
        const uint32_t z = list + uint32_t(i) * 6;
        const vpc::Memory& m = ml2.memory();
        const int kind = m.read8(z + 2), cls = m.read8(z + 3);
        if (kind > 0x60 || cls == 0x5B) continue;
        // Both the window's position and the record's count from 1, hence the 2: record row 3 in a
        // window at row 5 is screen row 6.
        const int r = m.read8(z) + row - 2, cl = m.read8(z + 1) + col - 2, width = m.read8(z + 5);
        // The field is remembered for the labels that follow it, so in the list it must stand
        // before them.
        if (cls == 0x60) {
            fieldRow = r, fieldCol = cl, fieldWidth = width, fieldKind = kind;
        } else if (cls >= 1 && cls <= 0x32 && kind == fieldKind) {
            const std::string ind = indicator(ml2, kind, r, cl, width, fieldRow, fieldCol, fieldWidth);
            // Only characters change; the label keeps its colours.
            for (size_t k = 0; k < ind.size(); ++k) ml2.setCh(r, cl + offset + int(k), uint8_t(ind[k]));
        }
    }
}

void rebullet(Ml2& ml2) { bullet(ml2, ml2.hot().BULLETROW, ml2.hot().BULLETCOL); }

void scrollBar(Ml2& ml2, bind::ExtensionCall& c) {
    if (!ml2.started()) return;
    const bind::StrRef rec = c.str(1);
    HotData& h = ml2.hot();
    if (rec.length() < 6) {
        h.SCROLLBAR = vpc::FarPtr();   // too short to be a bar: none
        return;
    }
    // The address is kept, not a copy, so the record has to stay in place while the bar is in use.
    h.SCROLLBAR = bind::farAddress(rec.address());
    const vpc::Memory& m = ml2.memory();
    const int top = m.read8(rec.address()), col = m.read8(rec.address() + 1), bottom = m.read8(rec.address() + 2);
    const int thumb = m.read8(rec.address() + 4);
    const uint8_t a = m.read8(rec.address() + 5);
    // Column 0 draws nothing, though the record stays registered.
    if (col == 0) return;
    MouseGroup g = ml2.group();
    const uint8_t track = uint8_t(g.SBTRACKCHAR.str()[0]), thumbChar = uint8_t(g.SBTHUMBCHAR.str()[0]);
    ml2.put(top, col, kUpArrow, a);
    // The thumb shows only strictly between the arrows; on either arrow's row it is not drawn.
    for (int r = top + 1; r < bottom; ++r) ml2.put(r, col, r == thumb ? thumbChar : track, a);
    ml2.put(bottom, col, kDownArrow, a);
}

void clearScreenRoutine(Ml2& ml2) {
    if (!ml2.started()) return;
    // The top-left cell sets the colour for the whole screen.
    const uint8_t a = ml2.attr(0, 0);
    for (int r = 0; r < Ml2::kRows; ++r)
        for (int col = 0; col < Ml2::kCols; ++col) ml2.put(r, col, ' ', a);
}

void existFile(Ml2& ml2, bind::ExtensionCall& c) {
    const std::string name = c.str(1).str();
    bool found = false;
    // DOS would stop at a zero byte and test a shorter name, so such a name counts as not found,
    // as does one over 299 characters.
    if (name.size() <= kMaxFileName && name.find('\0') == std::string::npos) {
        if (std::optional<uint16_t> h = openForReading(ml2, name)) {
            closeFile(ml2, *h);
            found = true;
        }
    }
    // 1 means the file could be opened for reading; one that exists but fails to open gives 0.
    c.returnLong(found ? 1 : 0);
}

}  // namespace mouse
