// QVCOLOR and the row-colour refresh: the marked rows of a list keep
// the marked colour while the selection bar moves over them.  The
// refresh runs from the keyboard check, three checks after QVCOLOR or a
// navigation key armed it.
#include "mouse/screen_utils.h"

namespace mouse {

namespace {
constexpr int kChecksBeforeRefresh = 3;
constexpr uint32_t kRecordBytes = 11;

struct RowColours {
    int top, left, rows, cols, normal, selection;
    uint32_t mask;
    bool marked(int n) const { return n >= 1 && n <= 31 && (mask >> n) & 1; }
};

RowColours readRecord(const vpc::Memory& m, uint32_t at) {
    return RowColours{m.read8(at),     m.read8(at + 1), m.read8(at + 3), m.read8(at + 4),
                      m.read8(at + 5), m.read8(at + 6), m.read32(at + 7)};
}

// The marked-row colour: the program's own colour record holds it (the
// program writes its marked colour back there).
uint8_t markedColour(Ml2& ml2) {
    const uint32_t record = ml2.driver().COLOURRECORD.linear();
    return record ? ml2.memory().read8(record + 15) : uint8_t(ml2.colours().MARKED);
}

void colourRow(Ml2& ml2, int row, int left, int cols, uint8_t colour) {
    for (int c = left; c < left + cols; ++c) {
        const uint8_t a = ml2.attr(row, c);
        if ((a & 0x0F) != (colour & 0x0F)) ml2.setAttr(row, c, uint8_t((a & 0xF0) | (colour & 0x0F)));
    }
}
}  // namespace

void qvColor(Ml2& ml2, bind::ExtensionCall& c) {
    if (!ml2.started()) return;
    const bind::StrRef rec = c.str(1);
    if (rec.length() < kRecordBytes) return;
    HotData& h = ml2.hot();
    h.ROWCOLOUR = bind::farAddress(rec.address());
    ml2.group().ROWCOLOURON = 2;
    armRowColourRefresh(ml2);
    const RowColours r = readRecord(ml2.memory(), rec.address());
    const uint8_t marked = markedColour(ml2);
    for (int n = 1; n <= r.rows; ++n)
        colourRow(ml2, r.top - 1 + n - 1, r.left - 1, r.cols, r.marked(n) ? marked : uint8_t(r.normal));
}

void armRowColourRefresh(Ml2& ml2) { ml2.hot().REFRESHCOUNT = kChecksBeforeRefresh; }

void rowColourRefresh(Ml2& ml2) {
    HotData& h = ml2.hot();
    if (h.REFRESHCOUNT <= 0) return;
    if (--h.REFRESHCOUNT != 0) return;
    MouseGroup g = ml2.group();
    if (ml2.keys().NAVIGATION != 0 && g.AUTOKEYSTATE != 0) {
        g.AUTOKEYSTATE = uint8_t(g.AUTOKEYSTATE + 1);
        if (g.AUTOKEYSTATE >= 2) {
            g.AUTOKEYSTATE = 1;
            g.HOTNAME = "";
            ml2.biosPut(word::kNamedKey);   // the selection moved
        }
    }
    if (g.ROWCOLOURON != 2 || h.ROWCOLOUR.linear() == 0) return;
    const RowColours r = readRecord(ml2.memory(), h.ROWCOLOUR.linear());
    for (int n = 1; n <= r.rows; ++n) {
        const int row = r.top - 1 + n - 1;
        if (((ml2.attr(row, r.left - 1) >> 4) & 0x0F) == r.selection) continue;
        if (r.marked(n)) colourRow(ml2, row, r.left - 1, r.cols, markedColour(ml2));
        break;
    }
}

}  // namespace mouse
