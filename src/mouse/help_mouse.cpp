// The mouse in the runtime's help windows.  Help mode starts with F1 (or
// any key while it is on) and ends at the next CHECKBUTTON, at
// MOUSESHOW, by a click or when the pointer delay has run out.  A right
// press is Esc; a left press on a word that names Esc, PgUp or PgDn types
// it; a press anywhere else steps the help window's selection right (and
// down every 16 steps) until the clicked cell carries the selection's
// background, then selects it.
#include <string>

#include "mouse/ml2.h"

namespace mouse {

namespace {
constexpr int16_t kSearchSteps = 256;
constexpr int16_t kFoundDelay = 10, kGiveUpDelay = 5;
constexpr size_t kWordCells = 20;

bool endsWord(uint8_t c) { return c == ' ' || c == '_' || c == '=' || c == '-' || c == 0xFF; }

void startSearch(Ml2& ml2) {
    ml2.keys().SEARCHSTEP = kSearchSteps;
    ml2.biosPut(word::kRight);
}

// A left press at a cell: the word under it, or the search.
void leftPress(Ml2& ml2, int row, int col) {
    KeyData& k = ml2.keys();
    MouseGroup g = ml2.group();
    ml2.hidePointer();
    k.CELLROW = int16_t(row);
    k.CELLCOL = int16_t(col);
    k.CELLATTR = ml2.attr(row, col);
    const uint8_t here = ml2.ch(row, col);
    if (here == ' ' || here >= 0x80) {
        startSearch(ml2);
        return;
    }
    int start = col;
    while (start > 0 && ml2.ch(row, start - 1) != ' ' && ml2.ch(row, start - 1) < 0x80) --start;
    if (start == 0) return;   // the walk reached the screen's edge: ignored
    std::string w;
    for (int c = start; c < Ml2::kCols && w.size() < kWordCells && !endsWord(ml2.ch(row, c)); ++c)
        w += char(ml2.ch(row, c));
    g.HOTNAME = w;
    std::optional<uint16_t> found = ml2.lookup(w);
    uint16_t key = found.value_or(0);
    if (key == word::kCancel) key = word::kEsc;
    if (key == word::kEsc || key == word::kPgUp || key == word::kPgDn) {
        ml2.biosPut(key);
        k.HELPDELAY = int16_t(g.HELPPOINTERDELAY);
        ml2.hidePointer();
        leaveHelpMode(ml2);
        return;
    }
    startSearch(ml2);
}
}  // namespace

void enterHelpMode(Ml2& ml2) {
    ml2.hidePointer();
    ml2.keys().HELPMODE = 1;
    ml2.keys().HELPDELAY = int16_t(ml2.group().HELPPOINTERDELAY);
    ml2.updateTickDemand();
}

void leaveHelpMode(Ml2& ml2) {
    ml2.keys().HELPMODE = 0;
    ml2.keys().SEARCHSTEP = -1;
}

void helpEvent(Ml2& ml2, int kind, int vert, int horz) {
    if (kind == event::kRight) {
        ml2.biosPut(word::kEsc);
        ml2.hidePointer();
        leaveHelpMode(ml2);
    } else if (kind == event::kLeft) {
        leftPress(ml2, ml2.cellRow(vert), ml2.cellCol(horz));
    }
}

void helpKeyRead(Ml2& ml2) {
    KeyData& k = ml2.keys();
    if (!k.HELPMODE) return;
    if (k.SEARCHSTEP != -1) {
        --k.SEARCHSTEP;
        if (k.SEARCHSTEP == -1) {
            ml2.chirp();
            k.HELPDELAY = kGiveUpDelay;
            return;
        }
        // Every sixteenth step the window may not show the move yet: the
        // cell is not looked at, but the search goes on.
        if ((k.SEARCHSTEP & 0xF) != 0xF &&
            ((ml2.attr(k.CELLROW, k.CELLCOL) >> 4) & 0x0F) == (ml2.group().HELPSELBG & 0x0F)) {
            ml2.biosPut(word::kLeft);
            ml2.biosPut(word::kEnter);
            k.SEARCHSTEP = -1;
            k.HELPDELAY = kFoundDelay;
            return;
        }
        ml2.biosPut((k.SEARCHSTEP & 0xF) == 0 ? word::kDown : word::kRight);
        return;
    }
    if (k.HELPDELAY == -1) {
        ml2.hidePointer();
        leaveHelpMode(ml2);
    }
}

}  // namespace mouse
