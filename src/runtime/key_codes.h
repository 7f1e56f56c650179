// Key codes: what KEYCODE returns and every screen procedure compares.
//
// The runtime reads keystroke words from the BIOS keyboard buffer (scan
// code high, character low) and converts each, with the shift flags at
// the moment it is read, into one key code by the table in
// key_codes.cpp.  The codes below are the named ones; a printable
// character is its own code (32-255), Ctrl with a letter is 512 plus the
// upper-case letter, Alt with a letter or digit 1024 plus the upper-case
// character, and codes below 32 are the mouse library's private keys.
#pragma once

#include <cstdint>

namespace rt {

namespace key {
inline constexpr int None = 0;
// Private keystroke words of the mouse library (scan code 0).
inline constexpr int FieldClick = 3;
inline constexpr int Cancel = 4;
inline constexpr int LookUp = 5;
inline constexpr int Quit = 6;
inline constexpr int Drag = 7;
inline constexpr int Add = 9;
inline constexpr int Change = 10;
inline constexpr int Delete = 11;
inline constexpr int NamedKey = 12;
inline constexpr int Private14 = 14;   // keystroke word 0118h

inline constexpr int Esc = 256;
inline constexpr int Enter = 257;
inline constexpr int Backspace = 258;
inline constexpr int Tab = 259;
inline constexpr int KeypadStar = 260;
inline constexpr int Home = 261;
inline constexpr int Up = 262;
inline constexpr int PgUp = 263;
inline constexpr int KeypadMinus = 264;
inline constexpr int Left = 265;
inline constexpr int Right = 266;
inline constexpr int KeypadPlus = 267;
inline constexpr int End = 268;
inline constexpr int Down = 269;
inline constexpr int PgDn = 270;
inline constexpr int Ins = 271;
inline constexpr int Del = 272;
inline constexpr int ShiftEsc = 273;
inline constexpr int ShiftEnter = 274;
inline constexpr int ShiftBackspace = 275;
inline constexpr int ShiftTab = 276;
inline constexpr int CtrlEsc = 279;
inline constexpr int CtrlEnter = 280;
inline constexpr int CtrlBackspace = 281;
inline constexpr int CtrlPrtSc = 282;
inline constexpr int CtrlHome = 283;
inline constexpr int CtrlPgUp = 284;
inline constexpr int CtrlLeft = 285;
inline constexpr int CtrlRight = 286;
inline constexpr int CtrlEnd = 287;
inline constexpr int CtrlPgDn = 288;
inline constexpr int ShiftSpace = 289;
inline constexpr int CtrlSpace = 290;

inline constexpr int CtrlBase = 512;    // + 'A'..'Z'
inline constexpr int CtrlBackslash = CtrlBase + '\\';   // 604: the editor's case toggle
inline constexpr int AltBase = 1024;    // + 'A'..'Z', '0'..'9'
inline constexpr int F1 = 2049;         // F1-F12: 2049-2060
inline constexpr int CtrlF1 = 2561;
inline constexpr int AltF1 = 3073;
inline constexpr int ShiftF1 = 3585;

constexpr int ctrl(char letter) { return CtrlBase + letter; }
constexpr int alt(char c) { return AltBase + c; }
constexpr int f(int n) { return F1 + n - 1; }
}  // namespace key

// The key code of keystroke word `word` read while the shift flags
// (0040:0017h) were `shiftFlags`; key::None for a word with no code.
int keyCodeOf(uint16_t word, uint8_t shiftFlags);

}  // namespace rt
