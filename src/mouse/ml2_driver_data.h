// The library's own state for the mouse driver layer: what MOUSERESET
// kept, the saved vectors, the event ring and the generated-key ring,
// the pointer states, the countdowns and the Alt-tap detector.  It lies
// in the module's data in the PC's memory, so the interrupt handlers and
// the routines share it; every index and counter is one 16-bit word that
// only one side writes.
#pragma once

#include "binding/arrays.h"
#include "binding/views.h"
#include "mouse/colour_table.h"

namespace mouse {

// One queued mouse event: its kind and the pointer position in the
// driver's pixel units.
struct MouseEventSlot : bind::Group<MouseEventSlot, 6> {
    using Group::Group;
    bind::Short KIND{this};
    bind::Short VERT{this};
    bind::Short HORZ{this};
};

// Event kinds.
namespace event {
inline constexpr int kReleased = 1, kLeft = 2, kRight = 3, kBoth = 4, kDouble = 5, kDrag = 6;
}

inline constexpr int kEventSlots = 6;   // holds at most 5: empty when the indices are equal
inline constexpr int kKeySlots = 10;    // holds at most 9

struct DriverData : bind::Group<DriverData> {
    using Group::Group;
    // What MOUSERESET was given.
    bind::Far GROUP{this};             // the program's MOUSEGROUP
    bind::Far KEYNAMES{this};          // the key-name table ...
    bind::Short KEYNAMESLENGTH{this};  // ... and its length
    bind::Far COLOURRECORD{this};      // the chosen record in the program's data
    ColourRecord COLOURS{this};        // and the module's copy of it
    bind::Short LASTROW{this};         // clipping limits from SCREENROWS / SCREENCOLS
    bind::Short LASTCOL{this};
    bind::Byte RESETDONE{this};
    bind::Byte DRIVERPRESENT{this};
    bind::Byte POINTERSHOWN{this};
    bind::Byte BLINKSWITCHED{this};    // the blink switch is applied and not yet undone
    bind::Byte JUSTSHUTDOWN{this};     // MOUSEEXIT2 ran; the next reset leaves the blink switch off
    bind::Byte ACTIVE{this};           // the hooks act (between install and removal)
    // Vectors: the handlers the hooks chain to, and the arrow module's
    // INT 33h hook captured while the hooks are out.
    bind::Far SAVED08{this};
    bind::Far SAVED16{this};
    bind::Far SAVED21{this};
    bind::Far SAVED33{this};
    bind::Far DRIVER33{this};          // the driver's INT 33h as found at the first reset
    bind::Far CAPTURED33{this};
    // The mouse event ring.
    bind::Array<MouseEventSlot, kEventSlots> EVENTS{this};
    bind::Short EVENTREAD{this};
    bind::Short EVENTWRITE{this};
    // The generated-key ring; GENERATED marks the words not to record.
    bind::Array<bind::Short, kKeySlots> KEYS{this};
    bind::Array<bind::Byte, kKeySlots> GENERATED{this};
    bind::Short KEYREAD{this};
    bind::Short KEYWRITE{this};
    bind::Short KEYSSINCEREAD{this};
    // Pointer state: now, at the previous tick, and the last buttons seen.
    bind::Short BUTTONS{this};
    bind::Short VERT{this};
    bind::Short HORZ{this};
    bind::Short PREVBUTTONS{this};
    bind::Short PREVVERT{this};
    bind::Short PREVHORZ{this};
    bind::Short LASTBUTTONS{this};
    // Countdowns, -1 when not running.
    bind::Short DOUBLECOUNT{this, -1};
    bind::Short DOUBLEVERT{this};
    bind::Short DOUBLEHORZ{this};
    bind::Short SPEAKERCOUNT{this, -1};
    // The Alt-tap detector.
    bind::Short ALTLAST{this};
    bind::Long ALTPRESSTICK{this};
};

}  // namespace mouse
