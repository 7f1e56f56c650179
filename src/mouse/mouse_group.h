// The mouse control group MOUSEGROUP: the 279-byte global record through
// which every screen procedure and the mouse library ML2.BIN talk.  The
// program owns it (a field of the program's globals); MOUSERESET keeps its
// address, and the library reads and writes it at any time, from its
// interrupt handlers too.  Every documented offset is pinned, so the
// compiler proves the layout; fields only the program uses keep their
// place and initial value.
#pragma once

#include <string_view>

#include "binding/arrays.h"
#include "binding/views.h"

namespace mouse {

using bind::Array;
using bind::Byte;
using bind::Group;
using bind::Long;
using bind::Short;
using bind::Str;

inline constexpr std::string_view kFrameChars[] = {"\xDB", "\xDF", "\xDB", "\xDB", "\xDB", "\xDC", "\xDB", "\xDB"};
inline constexpr std::string_view kShadowChars[] = {"\xDF", "\xDC", "\xDC"};

struct MouseGroup : Group<MouseGroup, 279> {
    using Group::Group;
    Short KEY{this};
    Short HOTROW{this};
    Short HOTCOL{this};
    Short HOTKIND{this};
    Short HOTCLASS{this};
    Short TYPEDFLAG{this};
    Byte PLAINCLICKS{at(12)};
    Byte ROWCOLOURON{this};
    Short MOUSEROW{at(14)};
    Short MOUSECOL{this};
    Byte NOESCCANCEL{at(18)};
    Byte NEWSEARCH{this};
    Byte INDICATORSDRAWN{this};
    Byte DIRECTJUMP{this};
    Byte AUTOKEYSTATE{this};
    Short SCREENHEIGHT{at(23)};
    Short SCREENWIDTH{this};
    Short CURSORFIELD{at(27)};
    Short DONEFIELD{this};
    Byte SPARE31{at(31)};
    Long SPARE32{this};
    Byte REDRAWREQUEST{at(36)};
    Byte SPARE37{this};
    Byte POPUPMODE{at(38)};
    Array<Byte, 2> SPARE39{this};
    Array<Byte, 32> TOGGLEISCHECK{at(41)};
    Array<Str<1>, 32> TOGGLESTATE{at(73)};
    Byte REPLAYED{at(105)};
    Str<40> WINDOWTITLETEXT{this};
    Short SPARE146{at(146)};
    Str<1> FIRSTKEYRULE{at(148), "Y"};
    Short HOTROWOFS{at(149), 1};
    Short HOTCOLOFS{at(151), -1};
    Str<1> SBTRACKCHAR{at(153), "\xB1"};
    Str<1> SBTHUMBCHAR{this, "\x07"};
    Str<3> RADIOOFF{at(155), "( )"};
    Str<3> RADIOON{at(158), "(\x07)"};
    Short INDICATOROFS{at(161), 1};
    Short INDICATORWIDTH{at(163), 4};
    Byte INDICATORSON{at(165), 1};
    Short SCREENROWS{at(166), 25};
    Short SCREENCOLS{at(168), 80};
    Str<1> OPTION170{at(170), "Y"};
    Str<1> ALTTAP{this, "Y"};
    Str<1> SHADOWON{this, "Y"};
    Array<Str<1>, 8> FRAMECHARS{at(173), kFrameChars};
    Str<1> OPTION181{at(181), "Y"};
    Short RIGHTKEY{at(182), 0x0004};
    Short BOTHKEY{at(184), 0x3B00};
    Short DOUBLEKEY{at(186), 0x1C0D};
    Short DRAGKEY{at(188), 0x0007};
    Short DEBUGKEY{at(190), 0x2D00};
    Byte USECACHE{at(192), 1};
    Byte VIDEOMODE{this};
    Byte SPARE194{this};
    Byte KEEPSCREEN{at(195)};
    Str<1> GHOSTON{at(196), "Y"};
    Str<3> CHECKOFF{at(197), "[ ]"};
    Str<3> CHECKON{at(200), "[X]"};
    Array<Str<1>, 3> SHADOWCHARS{at(203), kShadowChars};
    Byte TALLROWS{at(206)};
    Byte BLINKCTL{this};
    Byte MENUHOTFG{at(208), 4};
    Short HELPPOINTERDELAY{at(209), 15};
    Short MACROHANDLE{at(211)};
    Short MACROSTOPKEY{at(213), 0x2B1C};
    Short SPARE215{at(215), 0x0C1F};
    Short MACROSTEP{at(217)};
    Short MACROSON{at(219), 1};
    Short MACROSTATE{at(221)};
    Short SPARE223{at(223), 1};
    Str<20> HOTNAME{at(225)};
    Str<20> HOTWORD{at(245)};
    Byte HELPSELBG{at(265)};
    Byte MARKCOLOUR{at(266), 12};
    Long EMSFREE{at(267)};
    Long EMSFRAME{at(271)};
    Short EGAVGA{at(275)};
    Short HOTLISTLOCK{at(277)};
};
static_assert(bind::kLayout<MouseGroup>.size == 279);

}  // namespace mouse
