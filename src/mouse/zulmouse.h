// ZULMOUSE.BIN: the floating arrow pointer.  On an EGA or VGA it replaces
// the mouse driver's inverted-cell pointer by an arrow that moves pixel
// by pixel: four character codes of the character generator are
// redefined so that a 2 x 2 block of cells shows the characters that were
// there with the arrow drawn over them, and are rewritten whenever the
// pointer moves.  It also loads the glyphs of the radio and check-box
// indicators the program shows.
//
//   ZULMOUSE_ON(block)  function [string]: starts the module with the
//       15-byte parameter block (ZulmouseParams); 1 after a successful
//       first call, the count of calls while on afterwards, 0 when it
//       cannot run (wrong block length, no EGA/VGA, not 80 x 25 text).
//   ZULMOUSE_OFF        procedure: the INT 33h vector back, the driver
//       reset, the video mode set again (which reloads the ROM font).
//
// While the arrow is active the driver counts in pixels: x is the pixel
// column (8 per cell), y the scan line, arrowRowHeight() of them per text
// row (16 on a VGA, 14 on an EGA).
#pragma once

#include <cstdint>

#include "binding/views.h"

namespace bind {
class Binder;
class Code;
class Module;
}

namespace mouse {

// The parameter block's bytes.
namespace zul_param {
inline constexpr unsigned kTopLeft = 0;
inline constexpr unsigned kTopRightLine = 1;      // over a line-drawing character C0h-DFh
inline constexpr unsigned kTopRight = 2;
inline constexpr unsigned kBottomLeft = 3;
inline constexpr unsigned kBottomRightLine = 4;
inline constexpr unsigned kBottomRight = 5;
inline constexpr unsigned kIndicators = 6;        // 6-13: check set, check clear, radio on, radio off (left, right)
inline constexpr unsigned kArrowWanted = 14;      // 0: load the indicator glyphs only
inline constexpr unsigned kBlockBytes = 15;
}  // namespace zul_param

// The module's data: its copy of the parameter block and its state.
struct ZulmouseData : bind::Group<ZulmouseData> {
    using Group::Group;
    bind::Bytes<zul_param::kBlockBytes> PARAMS{this};
    bind::Byte ON{this};
    bind::Byte ACTIVE{this};         // the driver answered and the arrow was wanted: INT 33h hooked
    bind::Byte SHOWN{this};
    bind::Byte DRAWN{this};
    bind::Byte HIDDENBYPRESS{this};
    bind::Byte BUSY{this};           // the event handler is running
    bind::Byte MONO{this};           // mode 7: the monochrome close sequence
    bind::Short CHARHEIGHT{this};    // scan lines per text row: 16 VGA, 14 EGA
    bind::Short VIDEOSEG{this};
    bind::Long CALLS{this};
    bind::Short COL{this};           // the pointer's last cell ...
    bind::Short ROW{this};
    bind::Short PIXCOL{this};        // ... and its place inside it
    bind::Short SCANLINE{this};
    bind::Short DRAWNCOL{this};      // where the arrow is drawn ...
    bind::Short DRAWNROW{this};
    bind::Bytes<4> SAVEDCHARS{this}; // ... and the characters it covers
    bind::Far SAVED33{this};
    bind::Byte INCHAIN{this};        // the hook is in the INT 33h chain (kept from one start to the next)
    bind::Bytes<128> INDICATORS{this};   // the indicator glyphs, as INT 10h loads them
};

inline constexpr const char* kZulmouseFile = "ZULMOUSE.BIN";

void registerZulmouse(bind::Code& code);

// The scan lines per text row the driver's vertical coordinate counts
// while the arrow is active (16 on a VGA, 14 on an EGA); 0 while it is
// not, when the driver counts its own text units.  The mouse library
// divides a pixel y by it to find the row.  From the module itself, or
// from the binder of the program that holds it.
uint16_t arrowRowHeight(const bind::Module& zulmouse);
uint16_t arrowRowHeight(const bind::Binder& binder);

}  // namespace mouse
