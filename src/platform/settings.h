// Settings of the virtual PC: what hardware and services it has and where
// its drives and devices lead.  Filled from the command line and the
// environment by the application; documented in docs/settings.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/frontend_interface.h"

namespace vpc {

// How the host's text files are encoded: the runtime's text files (the
// lines a program reads and writes, and what it prints) are code page 437
// in the PC and UTF-8 or code page 437 bytes on the host.
enum class TextEncoding : uint8_t { Cp437, Utf8 };

struct Settings {
    // Adapter the video BIOS reports; unset: what the frontend says.
    std::optional<Adapter> adapter;
    // A monochrome display: the PC starts in mode 7 with text memory at
    // B000h (on a CGA-class adapter: a monochrome display adapter).
    bool monochrome = false;
    // The version INT 21h 30h reports; a major version of 10 or more is
    // an OS/2 DOS box's (20 for OS/2 2.0 and later).
    uint8_t dosMajor = 5;
    uint8_t dosMinor = 0;
    unsigned emsPages = 256;             // 0: no expanded memory
    bool mouse = true;                   // false: INT 33h points at an IRET
    bool windowsServices = true;         // INT 2Fh 16xxh/17xxh answer
    bool desqview = false;               // a DESQview host answers INT 21h 2B01h
    unsigned conventionalKiB = 640;      // top of DOS memory
    std::string startDir;                // relative DOS names resolve here
    // The per-user data directory (empty: $XDG_DATA_HOME/editdem, else
    // ~/.local/share/editdem).  Drive C:\ is its folder "C"; the printer
    // file PRN.TXT lies in it.
    std::string dataDir;
    std::string printer;                 // command or file behind PRN (empty: default)
    TextEncoding textEncoding = TextEncoding::Cp437;
    std::string fontFile = "/usr/share/consolefonts/default8x16.psf.gz";
    std::string traceFile;               // non-empty: trace unmodelled calls here
    uint32_t seed = 1;
};

}  // namespace vpc
