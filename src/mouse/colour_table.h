// The colour table the program hands to MOUSERESET: three 30-byte colour
// records, in the order monochrome, colour, black-and-white, lying one
// after the other (the library reads all 90 bytes from the argument's
// address).  MOUSERESET picks one by the BIOS video mode and keeps a copy;
// every drawing routine of the library takes its video segment, fill cell,
// shadow characters and attributes from that copy.
#pragma once

#include "binding/arrays.h"
#include "binding/views.h"

namespace mouse {

// One colour record.  Fields written with three initial values hold, in
// the colour table, the monochrome, colour and black-and-white values.
struct ColourRecord : bind::Group<ColourRecord, 30> {
    using Group::Group;
    bind::Short SEGMENT{this, {0xB000, 0xB800, 0xB800}};   // text memory
    bind::Byte FILLCHAR{this, {' ', ' ', ' '}};           // the fill cell for clearing
    bind::Byte FILLATTR{this, {0x07, 0x1F, 0x07}};
    bind::Byte FRAMEFG{this, {0x07, 0x0C, 0x07}};         // frame foreground on a blank corner
    bind::Byte SHADOWBOTTOM{this, {0xB1, 0xDF, 0xB0}};    // window shadow characters
    bind::Byte SHADOWRIGHT{this, {0xB1, 0xDB, 0xB0}};
    bind::Byte SHADOWATTR{this, {0x0F, 0x00, 0x0F}};      // 0: derived from the cell
    bind::Byte HIFIELD{this, {0x0F, 0x3F, 0x07}};         // highlight of fields
    bind::Byte HIBUTTON{this, {0x0F, 0x3F, 0x07}};        // highlight of buttons
    bind::Byte BUTTON{this, {0x70, 0x70, 0x70}};
    bind::Byte BUTTONHOT{this, {0x07, 0x74, 0x40}};       // a button's hot letter
    bind::Byte ZONE{this, {0x70, 0x70, 0x70}};            // other hot zones
    bind::Byte ZONEHOT{this, {0x71, 0x74, 0x40}};
    bind::Byte SPARE14{this, {0x07, 0x0E, 0x07}};
    bind::Byte MARKED{this, {0x01, 0x0C, 0x0F}};          // marked rows of QVCOLOR
    bind::Byte GHOST{this, {0x00, 0x78, 0x78}};           // 0: text takes its background
    bind::Byte BTNSHADOWBOTTOM{this, {' ', 0xDF, ' '}};
    bind::Byte BTNSHADOWSWITCH{this, {' ', 0xDF, ' '}};   // blank: no button shadows
    bind::Byte BTNSHADOWRIGHT{this, {' ', 0xDC, ' '}};
    bind::Byte LEFTEDGE{this, {0x10, ' ', 0x10}};         // button edge characters
    bind::Byte RIGHTEDGE{this, {0x11, ' ', 0x11}};
    // Shadow foreground for each background colour 0-7 (shadowFg).
    bind::Byte SHADOWFGBLACK{this, {0, 1, 1}};
    bind::Array<bind::Byte, 7> SHADOWFGOTHER{this};   // backgrounds 1-7: 0 in the demo

    uint8_t shadowFg(int background) const {
        background &= 7;
        return background == 0 ? uint8_t(SHADOWFGBLACK) : uint8_t(SHADOWFGOTHER[background]);
    }
};
static_assert(bind::kLayout<ColourRecord>.size == 30);

struct ColourTable : bind::Group<ColourTable, 90> {
    using Group::Group;
    bind::Array<ColourRecord, 3> RECORD{this};
};
static_assert(bind::kLayout<ColourTable>.size == 90);

// The record of the colour table a BIOS video mode uses (1-based).
constexpr int colourRecordFor(int videoMode) { return videoMode == 7 ? 1 : videoMode == 2 ? 3 : 2; }

}  // namespace mouse
