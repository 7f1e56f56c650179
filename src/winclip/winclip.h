// WINCLIP: the function that moves text between the program and the
// clipboard of the DOS box's host through a 64 KiB buffer of expanded
// memory.  Its first argument is a one-letter command, its second (for
// "W" and "R") a text or a string variable, both by address; its result
// is "X", "Z" or empty:
//
//   T  test: open the buffer and release it again ("X" when it could be had)
//   O  open the buffer; the address goes to its start ("X" when done)
//   C  release the buffer
//   W  append the text, its full length ("X"; empty when it does not fit)
//   R  read the next piece into the variable ("X"; empty at the end)
//   S  end the data with two NULs, hand it to the clipboard as text and
//      release the buffer
//   G  open the buffer if needed and copy the clipboard's text into it
//      ("X"; "Z" when the clipboard gives no text, the buffer released)
//
// Outside a DOS box with the clipboard services (INWINDOWS 0) every
// command does nothing and gives an empty result.  Failures of the
// expanded memory and of the clipboard show the runtime's stop box.
#pragma once

#include <functional>

#include "binding/code.h"
#include "binding/views.h"
#include "runtime/program_host.h"
#include "winclip/link_globals.h"

namespace winclip {

// The globals WINCLIP works on: its own group, INWINDOWS from the
// start-up and the page frame's segment the mouse library found.
struct ClipGlobals {
    LinkGlobals link;
    bind::Short inWindows;
    bind::Long emsFrame;
};
using ClipGlobalsSource = std::function<ClipGlobals()>;

// Registers WINCLIP; `globals` is asked only once the image is built.
void registerWinclip(bind::Code& code, rt::ProgramHost& host, ClipGlobalsSource globals);

// The stop-box texts.
inline constexpr const char* kMappingError = "Mapping Error in EMS ";
inline constexpr const char* kMoveError = "ERROR IN EMS MOVE";
inline constexpr const char* kOpenError = "ERROR OPENING WINDOWS CLIPBOARD";
inline constexpr const char* kTransferError = "ERROR IN WINDOWS CLIPBOARD TRANSFER";

// The most a text in the buffer may hold: room is left for the two NULs
// that end it.
inline constexpr int32_t kMostText = 65533;

}  // namespace winclip
