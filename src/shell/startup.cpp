// The start and the end of the program: EDITDEM's start-up sequence,
// G_OPENFILES, MOUSEASK and the exit procedure MOUSEEXIT.
#include "platform/dos/dos.h"
#include "runtime/key_codes.h"
#include "shell/environment.h"
#include "shell/program.h"
#include "shell/program_data.h"
#include "shell/shell_parts.h"

namespace shell {

namespace {

// The installation checks (register values the interrupts are asked with).
constexpr uint16_t kWindowsCheck = 0x1700, kDosVersion = 0x3000, kDesqviewCheck = 0x2B01;
constexpr uint16_t kDesqviewCx = 0x4445, kDesqviewDx = 0x5351;   // "DESQ"
constexpr int kMultiplexInt = 0x2F, kDosInt = 0x21;

// The runtime frees a record another program has held this long while
// the demo file opens in debug mode.
constexpr int kOpenHoldTimeout = 120;

// The indicator glyph pairs within the parameter block (1-based, as the
// characters of ZULGLYPHS are counted).
constexpr size_t kCheckOnGlyphs = 7, kCheckOffGlyphs = 9, kRadioOnGlyphs = 11, kRadioOffGlyphs = 13;
constexpr size_t kArrowFlag = 15;

}  // namespace

void Shell::detectEnvironment() {
    Calls& c = calls();
    winclip::RegisterBlock& r = g().REGS;
    c.wintSetup(r);
    CheckAnswers answers;
    r.R_AX = kWindowsCheck;
    c.wint(kMultiplexInt);
    answers.windowsAx = uint16_t(r.R_AX);
    r.R_AX = kDosVersion;
    c.wint(kDosInt);
    answers.dosMajor = r.R_AL;
    r.R_CX = kDesqviewCx;
    r.R_DX = kDesqviewDx;
    r.R_AX = kDesqviewCheck;
    c.wint(kDosInt);
    answers.desqviewAl = r.R_AL;
    const Environment e = environmentFrom(answers);
    s().INWINDOWS = e.windows ? 1 : 0;
    s().INOS2 = e.os2 ? 1 : 0;
    s().INDESQVIEW = e.desqview ? 1 : 0;
}

// MOUSERESET with the program's five arguments: the mouse control group,
// the key names, the form's and the editor's result words (as the 4-byte
// string the library is given and does not read), the form message and
// the colour table.
void Shell::mouseReset() {
    const uint16_t exitState = uint16_t(int16_t(g().FRAMEWORK.EXITSTATE));
    const uint16_t editResult = uint16_t(int16_t(g().EDITOR.EDITRESULT));
    const std::string resultWords{char(exitState & 0xFF), char(exitState >> 8), char(editResult & 0xFF),
                                  char(editResult >> 8)};
    calls().mouseResetRoutine(g().MOUSEGROUP, g().KEYNAMES, resultWords, g().FORMMSG, g().COLOURS);
}

// Start-up steps 6-8: the floating pointer, when the adapter and the
// marker files allow it.  Its arrow is drawn only where the driver's
// rows are tall (ZULTALL): the block's arrow flag is set from it before
// the start, so a pointer that must stay a block never goes into pixels.
void Shell::startPointer() {
    mouse::MouseGroup mg = g().MOUSEGROUP;
    if (existFile("NOZUL") || mg.EGAVGA == 0) s().ZULWANTED = 0;
    if (existFile("NOZULM") || existFile(std::string(kProgramFolder) + "NOZULM") || s().INWINDOWS != 0 ||
        s().INOS2 != 0)
        s().ZULTALL = 0;
    s().ZULSTARTED = 0;
    if (s().ZULWANTED == 0) return;
    std::string block = s().ZULGLYPHS.str();
    block[kArrowFlag - 1] = char(uint8_t(s().ZULTALL));
    s().ZULGLYPHS = block;
    const int64_t on = calls().zulMouseOn(s().ZULGLYPHS);
    s().ZULSTARTED = int32_t(on);
    mg.TALLROWS = on != 0 ? uint8_t(s().ZULTALL) : 0;
    if (on == 0) return;
    auto pair = [&](size_t first) { return std::string(" ") + block.substr(first - 1, 2); };
    mg.RADIOOFF = pair(kRadioOffGlyphs);
    mg.RADIOON = pair(kRadioOnGlyphs);
    mg.CHECKOFF = pair(kCheckOffGlyphs);
    mg.CHECKON = pair(kCheckOnGlyphs);
}

void Shell::editdem() {
    // A file to edit that cannot fit ends the program before anything shows.
    if (!program_.options().editFile.empty() && !fileFits()) return;
    // The program's folder on drive C holds the files it ships with.
    for (const std::string& problem :
         installProgramData(shippedDataDir(), program_.host().pc().dos().names().dataDir()))
        rt().stop(problem);

    detectEnvironment();
    remapTabs();
    Calls& c = calls();
    rt().setExitProcedure(c.mouseExit);
    mouseReset();
    startPointer();
    g().HELPFILE = kHelpFileName;
    rt().setHelpFile(g().HELPFILE.clipped());
    // The editor finds its help and makes its undo snapshot in the
    // program's folder, wherever the demo was started.
    g().EDITOR.HELPNAME = kEditorHelpFileName;
    g().EDITOR.TEMPFOLDER = kProgramFolder;
    g().EDITOR.KEEPBACKUP = program_.options().keepBackup ? "Y" : "";
    c.gOpenFiles();
    rt().setIdleProcedure(c.mouseIdle, 0);
    c.ckzul();
    if (!program_.options().editFile.empty()) return editFile();
    c.qvmain();
}

void Shell::gOpenFiles() {
    mouse::MouseGroup mg = g().MOUSEGROUP;
    mg.USECACHE = 0;
    if (mg.DEBUGKEY == 0) return;
    rt().setHoldTimeout(kOpenHoldTimeout);
    calls().open1File(declared().demoFile, "VELDEMO", 0);
    rt().setHoldTimeout(0);
}

void Shell::mouseAsk() {
    Calls& c = calls();
    c.mouseShow();
    rt().keys().waitKey();
    c.mouseHide();
}

void Shell::remapTabs() {
    rt().keys().remap(rt::key::Tab, rt::key::Down);
    rt().keys().remap(rt::key::ShiftTab, rt::key::Up);
}

// The program's end, whichever way it came: the mouse library, the user
// exit and the floating pointer shut down, and the spell engine stopped,
// since a screen left by an abandon path may have started it (its stop
// does nothing when it is not running).
void Shell::mouseExit() {
    Calls& c = calls();
    c.spellExit();
    c.mouseExit2();
    c.qvExit();
    c.zulMouseOff();
    mouseReset();
}

}  // namespace shell
