// The library's state for hot zones: the current hot list and the last
// one, the list of the last keyboard selection, the pending hot request,
// the highlighted span with the attributes it covered, the scroll bar's
// record and its repeat and drag flags, whether a drag marks text, the default one-zone list and
// the CLICK_HOT counter.  Lists and records stay in the program's data;
// the module keeps their addresses.
#pragma once

#include "binding/arrays.h"
#include "binding/views.h"

namespace mouse {

inline constexpr int kHighlightCells = 41;   // a longer span is cut

// Hot requests.
namespace request {
inline constexpr int kNone = 0, kButtonBar = 1, kPanLeft = 0x109, kPanRight = 0x10A;
}

// A hot list as kept: its address, length and window position.
struct HotList : bind::Group<HotList, 10> {
    using Group::Group;
    bind::Far ADDRESS{this};
    bind::Short LENGTH{this};
    bind::Short WINROW{this};
    bind::Short WINCOL{this};
};

inline constexpr int kDefaultZone[] = {1, 1, 0x61, 0, 1, 1};

struct HotData : bind::Group<HotData> {
    using Group::Group;
    HotList CURRENT{this};
    HotList LAST{this};             // saved by CHECKBUTTON for GHOSTLAST and pop-ups
    HotList KEYBOARD{this};         // the list of the last keyboard selection
    bind::Short KEYBOARDRECORD{this};
    bind::Short REQUEST{this};
    bind::Short LASTCLASS{this};    // class of the zone the last hit test found
    // 1 from a left press on a zone that holds text (a text area, or a
    // memo field's zone, where the windowed editor runs) until the next
    // press: the drag that follows marks text.
    bind::Byte DRAGMARKS{this};
    // The highlighted span: first cell (row, column), cells, saved attributes.
    bind::Byte HIGHLIGHTED{this};
    bind::Short HLROW{this};
    bind::Short HLCOL{this};
    bind::Short HLCELLS{this};
    bind::Array<bind::Byte, kHighlightCells> HLSAVED{this};
    // The scroll bar.
    bind::Far SCROLLBAR{this};
    bind::Byte SBREPEAT{this};      // 0 none, 1 just typed, 2 due at a later tick
    bind::Byte THUMBDRAG{this};
    bind::Short SBLASTROW{this};    // the cell the repeat acts at
    bind::Short SBLASTCOL{this};
    // The word the repeat types (an arrow's or the track's) and the BIOS
    // tick it was last typed at: the repeat types it once a tick.
    bind::Short SBREPEATKEY{this};
    bind::Long SBREPEATTICK{this};
    bind::Array<bind::Byte, 6> DEFAULTLIST{this, kDefaultZone};
    bind::Short CLICKHOTCOUNT{this};
    // BULLET's last window position, for REBULLET.
    bind::Short BULLETROW{this};
    bind::Short BULLETCOL{this};
    // QVCOLOR's record and the refresh counter (0 disarmed).
    bind::Far ROWCOLOUR{this};
    bind::Short REFRESHCOUNT{this};
};

}  // namespace mouse
