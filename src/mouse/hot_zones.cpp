// Hot lists: painting, dimming, the hit test, selecting a zone and the
// one highlight; see hot_zones.h.
#include "mouse/hot_zones.h"

#include "mouse/hot_routines.h"

namespace mouse {

namespace {
constexpr int kZoneBytes = 6;
constexpr int kHotNameCells = 20;

bool isButton(const Zone& z) { return z.kind >= kButtonKind; }
bool isHotChar(uint8_t c) { return c >= 0x21 && c <= 0x5A; }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Shadow colours of a button: a cell keeps its background and takes the
// shadow foreground for it.
uint8_t shadowed(const ColourRecord& c, uint8_t a) { return uint8_t((a & 0xF0) | c.shadowFg((a >> 4) & 7)); }

void paintZone(Ml2& ml2, const Zone& z, int winRow, int winCol) {
    const ColourRecord& c = ml2.colours();
    const bool button = z.kind == kButtonKind || z.kind == kBoxedButtonKind;
    const uint8_t normal = button ? c.BUTTON : c.ZONE, hot = button ? c.BUTTONHOT : c.ZONEHOT;
    const Span s = textSpan(z, winRow, winCol);
    bool lettered = false;
    for (int k = 0; k < s.cells; ++k) {
        const uint8_t ch = ml2.ch(s.row, s.col + k);
        bool isHot = false;
        // Only the first character in the range becomes the hot letter. Lower-case letters lie
        // above 0x5A and are passed over.
        if (!lettered && isHotChar(ch)) isHot = lettered = true;
        ml2.setAttr(s.row, s.col + k, isHot ? hot : normal);
    }
    // Function-key labels: "F" and one or two digits.
    for (int k = 0; k + 1 < s.cells; ++k) {
        // This pass runs after the first one and overrides its normal attribute, so "F10" ends
        // with all three cells in the hot colour.
        if (ml2.ch(s.row, s.col + k) != 'F' || !isDigit(ml2.ch(s.row, s.col + k + 1))) continue;
        ml2.setAttr(s.row, s.col + k, hot);
        ml2.setAttr(s.row, s.col + k + 1, hot);
        if (k + 2 < s.cells && isDigit(ml2.ch(s.row, s.col + k + 2))) ml2.setAttr(s.row, s.col + k + 2, hot);
    }
    if (z.kind != kButtonKind || c.BTNSHADOWSWITCH == ' ') return;
    const int right = s.col + s.cells;
    ml2.put(s.row, right, c.BTNSHADOWRIGHT, shadowed(c, ml2.attr(s.row, right)));
    // The bottom shadow starts one cell in and ends under the right shadow: text in columns 10 to
    // 15 has its shadow in columns 11 to 16 of the next row.
    for (int col = s.col + 1; col <= right; ++col) {
        const uint8_t a = ml2.attr(s.row + 1, col);
        // 0xDC is the lower half block, so its foreground colours the lower half and its
        // background the upper. Changing only the background adds this shadow in the upper half
        // and keeps the character and its lower half.
        if (ml2.ch(s.row + 1, col) == 0xDC)
            ml2.setAttr(s.row + 1, col, uint8_t((a & 0x0F) | (c.shadowFg(a & 7) << 4)));
        else
            ml2.put(s.row + 1, col, c.BTNSHADOWBOTTOM, shadowed(c, a));
    }
}

bool isEdge(const ColourRecord& c, uint8_t ch) {
    // A blank in the colour record means that it has no edge character; without this test ordinary
    // blanks would count as edges.
    return (c.LEFTEDGE != ' ' && ch == c.LEFTEDGE) || (c.RIGHTEDGE != ' ' && ch == c.RIGHTEDGE);
}

std::string hotNameFrom(Ml2& ml2, const Span& s) {
    MouseGroup g = ml2.group();
    const ColourRecord& c = ml2.colours();
    int col = s.col;
    const uint8_t second = ml2.ch(s.row, s.col + 1);
    if (ml2.ch(s.row, s.col) == '(' || (second >= 0xB4 && second <= 0xD2)) col += g.INDICATORWIDTH;
    std::string name;
    const int end = s.col + s.cells;   // the zone's own text only, not its shadow or its neighbours
    for (int k = 0; k < kHotNameCells && col + k < std::min(end, Ml2::kCols); ++k) {
        const uint8_t ch = ml2.ch(s.row, col + k);
        // The name ends at the first "=" or "-", so "F1=Help" gives "F1".
        if (ch == '=' || ch == '-') break;
        // selectZone lights a button before it reads the name, so edge characters may already
        // stand in the text. They are left out of the name but still use up one of the 20 cells.
        if (isEdge(c, ch)) continue;
        name += char(ch);
    }
    return name;
}
}  // namespace

// Both references are changed when the default list is taken, so the caller then holds the address
// and length actually read. The length is tested first, so a list too short for one zone is not
// read at all.
std::vector<Zone> readList(Ml2& ml2, uint32_t& list, uint16_t& length) {
    const vpc::Memory& m = ml2.memory();
    if (length < kZoneBytes || list == 0 || m.read8(list) == 0) {
        list = ml2.hot().DEFAULTLIST.address();
        length = kZoneBytes;
    }
    std::vector<Zone> zones;
    // Only whole records count: a length of 20 gives three zones and the last two bytes are
    // ignored.
    for (uint32_t at = list; at + kZoneBytes <= list + length; at += kZoneBytes)
        zones.push_back(Zone{m.read8(at), m.read8(at + 1), m.read8(at + 2), m.read8(at + 3), m.read8(at + 4),
                             m.read8(at + 5)});
    return zones;
}

std::vector<Zone> currentZones(Ml2& ml2) {
    // Local copies, so that a switch to the default list inside readList does not alter CURRENT.
    uint32_t list = ml2.hot().CURRENT.ADDRESS.linear();
    // The length is kept in a signed field; the casts bring a length above 32767 back as a
    // positive number.
    uint16_t length = uint16_t(int16_t(ml2.hot().CURRENT.LENGTH));
    return readList(ml2, list, length);
}

Span textSpan(const Zone& z, int winRow, int winCol) {
    // Zone and window positions are both 1-based and the screen is 0-based, hence the 2: zone row
    // 3 in a window at row 5 is screen row 6.
    Span s{z.row + winRow - 2, z.col + winCol - 2, std::max(z.width, 0)};
    if (z.kind == kBoxedButtonKind) s = Span{s.row + 1, s.col + 1, std::max(z.width - 2, 0)};
    return s;
}

bool covers(const Zone& z, int winRow, int winCol, int row, int col) {
    // The reverse of textSpan: screen row 6 with a window at row 5 gives zone row 3. The whole
    // rectangle is tested, so the frame of a boxed button is a hit too, while a zone without width
    // or height is never hit.
    const int r = row + 2 - winRow, c = col + 2 - winCol;
    return r >= z.row && r < z.row + z.height && c >= z.col && c < z.col + z.width;
}

uint8_t hotLetter(Ml2& ml2, const Zone& z, int winRow, int winCol) {
    const Span s = textSpan(z, winRow, winCol);
    for (int k = 0; k < s.cells; ++k)
        if (isHotChar(ml2.ch(s.row, s.col + k))) return ml2.ch(s.row, s.col + k);
    return 0;
}

void paintList(Ml2& ml2, uint32_t list, uint16_t length, int winRow, int winCol) {
    if (!ml2.started()) return;
    const std::vector<Zone> zones = readList(ml2, list, length);
    // Painting runs from last to first, so where zones overlap the first one ends on top, which is
    // also the one zoneAt and hitTest find.
    for (auto z = zones.rbegin(); z != zones.rend(); ++z)
        if (isButton(*z)) paintZone(ml2, *z, winRow, winCol);
}

void ghostList(Ml2& ml2, uint32_t list, uint16_t length, int winRow, int winCol) {
    if (!ml2.started()) return;
    const ColourRecord& c = ml2.colours();
    // Only cells that still carry one of these four attributes are dimmed; cells in other colours
    // inside the zone stay as they are.
    const uint8_t dimmable[] = {c.BUTTON, c.BUTTONHOT, c.ZONE, c.ZONEHOT};
    for (const Zone& z : readList(ml2, list, length)) {
        if (!isButton(z)) continue;
        const Span s = textSpan(z, winRow, winCol);
        // A boxed button loses its two frame rows, so a height of 3 leaves one row, and at least
        // one row is handled in either case.
        const int rows = z.kind == kBoxedButtonKind ? std::max(z.height - 2, 1) : std::max(z.height, 1);
        for (int r = s.row; r < s.row + rows; ++r)
            for (int col = s.col; col < s.col + s.cells; ++col) {
                const uint8_t a = ml2.attr(r, col);
                if (std::find(std::begin(dimmable), std::end(dimmable), a) == std::end(dimmable)) continue;
                // With GHOST 0, an attribute of 0x70 becomes 0x77 and the text vanishes into its
                // background.
                ml2.setAttr(r, col, c.GHOST != 0 ? uint8_t(c.GHOST) : uint8_t((a & 0xF0) | ((a >> 4) & 0x0F)));
            }
    }
}

std::optional<Zone> zoneAt(Ml2& ml2, int row, int col) {
    const HotData& h = ml2.hot();
    for (const Zone& z : currentZones(ml2))
        if (covers(z, h.CURRENT.WINROW, h.CURRENT.WINCOL, row, col)) return z;
    return std::nullopt;
}

// Unlike zoneAt, this changes state: the position is stored even on a miss, and a hit also selects
// the zone. The result is the zone's 0-based index in the list.
std::optional<int> hitTest(Ml2& ml2, int row, int col) {
    MouseGroup g = ml2.group();
    HotData& h = ml2.hot();
    g.MOUSEROW = int16_t(row + 1);
    g.MOUSECOL = int16_t(col + 1);
    const std::vector<Zone> zones = currentZones(ml2);
    for (size_t i = 0; i < zones.size(); ++i) {
        if (!covers(zones[i], h.CURRENT.WINROW, h.CURRENT.WINCOL, row, col)) continue;
        g.HOTKIND = int16_t(zones[i].kind);
        g.HOTCLASS = int16_t(zones[i].cls);
        h.LASTCLASS = int16_t(zones[i].cls);
        selectZone(ml2, zones[i], h.CURRENT.WINROW, h.CURRENT.WINCOL);
        return int(i);
    }
    // A miss leaves HOTKIND and HOTCLASS at their earlier values; LASTCLASS -1 records it.
    h.LASTCLASS = -1;
    return std::nullopt;
}

void selectZone(Ml2& ml2, const Zone& z, int winRow, int winCol) {
    MouseGroup g = ml2.group();
    ml2.hidePointer();
    g.HOTNAME = "";
    // A text area ends here with an empty HOTNAME and keeps the earlier HOTROW and HOTCOL.
    if (z.cls == kTextAreaClass) return;
    if (isButton(z)) highlight(ml2, z, winRow, winCol);
    const Span s = textSpan(z, winRow, winCol);
    g.HOTNAME = hotNameFrom(ml2, s);
    // The span is 0-based and HOTROW 1-based; the lower limit keeps a negative offset from going
    // below row 1.
    g.HOTROW = int16_t(std::max(s.row + 1 + g.HOTROWOFS, 1));
    g.HOTCOL = int16_t(std::max(s.col + 1 + g.HOTCOLOFS, 1));
}

void highlight(Ml2& ml2, const Zone& z, int winRow, int winCol) {
    HotData& h = ml2.hot();
    // A second call would overwrite HLSAVED with the attributes of the new span, and the first
    // could not be restored. removeHighlight must run before another zone can be lit.
    if (h.HIGHLIGHTED) return;   // one span at a time
    const ColourRecord& c = ml2.colours();
    Span s = textSpan(z, winRow, winCol);
    if (z.kind == kButtonKind) {
        s = Span{s.row, s.col + 1, std::max(s.cells - 1, 0)};
        if (c.LEFTEDGE != ' ' && s.cells > 0) {
            ml2.setCh(s.row, s.col, c.LEFTEDGE);
            ml2.setCh(s.row, s.col + s.cells - 1, c.RIGHTEDGE);
        }
    }
    // The span grows over a blank or edge cell on its left. For a plain button this takes back the
    // first cell dropped above: text in columns 10 to 15 shrinks to 11 to 15 and returns to 10 if
    // that cell is blank.
    if (s.col > 0 && (ml2.ch(s.row, s.col - 1) == ' ' || isEdge(c, ml2.ch(s.row, s.col - 1)))) {
        --s.col;
        ++s.cells;
    }
    if (s.col < Ml2::kCols - 1 && ml2.ch(s.row, s.col + s.cells) == ' ') ++s.cells;
    // The limit applies before anything is saved, so at most kHighlightCells attributes go into
    // HLSAVED and the span stops at the screen's right edge.
    s.cells = std::min({s.cells, kHighlightCells, Ml2::kCols - s.col});
    const uint8_t lit = isButton(z) && z.kind <= kBoxedButtonKind ? c.HIBUTTON : c.HIFIELD;
    h.HIGHLIGHTED = 1;
    h.HLROW = int16_t(s.row);
    h.HLCOL = int16_t(s.col);
    h.HLCELLS = int16_t(std::max(s.cells, 0));
    for (int k = 0; k < s.cells; ++k) {
        const uint8_t a = ml2.attr(s.row, s.col + k);
        // HLSAVED is indexed from 1, hence k + 1 here and in removeHighlight. The attribute is
        // saved before the cell is lit.
        h.HLSAVED[k + 1] = a;
        const bool hotFg = (a & 0x0F) == c.BUTTONHOT || (a & 0x0F) == c.ZONEHOT;
        ml2.setAttr(s.row, s.col + k, hotFg ? uint8_t((lit & 0xF0) | (a & 0x0F)) : lit);
    }
}

void removeHighlight(Ml2& ml2) {
    HotData& h = ml2.hot();
    if (!h.HIGHLIGHTED) return;
    const ColourRecord& c = ml2.colours();
    for (int k = 0; k < h.HLCELLS; ++k) {
        const int row = h.HLROW, col = h.HLCOL + k;
        // highlight saves attributes but no characters, so edge characters are recognised by their
        // code and become blanks.
        if (isEdge(c, ml2.ch(row, col))) ml2.setCh(row, col, ' ');
        ml2.setAttr(row, col, h.HLSAVED[k + 1]);
    }
    h.HIGHLIGHTED = 0;
}

}  // namespace mouse
