// The mouse driver of the virtual PC (INT 33h).
//
// With a mouse present, install() gives the driver a system segment with
// its INT 33h entry and makes it an input device: the frontend's mouse
// reports move the pointer, count presses and releases, draw the text
// pointer and call the program's event handler.  Without one, INT 33h is
// left at an IRET, so a program's presence test (vector not null, not at
// an IRET, reset answering non-zero AX) finds no mouse, and no report is
// taken.
//
// Every change of the buttons stays in the driver's state, at the place it
// happened, until at least one timer tick has run after it: the reports
// that come sooner are answered Busy, so the machine keeps them queued, in
// order, until the tick has run.  A program that polls the buttons
// (function 03h) from its timer hook thus sees every press and every
// release where it happened, however short the click was (a terminal
// sends a click's press and release together, a touchpad tap lasts a few
// milliseconds), and a fast double click stays two presses.  While a
// report waits so, the driver asks the machine for every tick, so the
// wait lasts one tick at most.
//
// The parts: geometry.h (units and coordinate mapping), driver_state.h
// (position, ranges, buttons, counters), text_pointer.h (the pointer
// cell), state_image.h (save and restore), int33_functions.cpp (the
// functions a program calls).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/core/machine.h"
#include "platform/mouse_driver/driver_state.h"
#include "platform/mouse_driver/text_pointer.h"

namespace vpc {

// INT 33h function numbers (AX).
namespace int33 {
inline constexpr uint16_t kReset = 0x00;
inline constexpr uint16_t kShow = 0x01;
inline constexpr uint16_t kHide = 0x02;
inline constexpr uint16_t kGetState = 0x03;
inline constexpr uint16_t kSetPosition = 0x04;
inline constexpr uint16_t kPressInfo = 0x05;
inline constexpr uint16_t kReleaseInfo = 0x06;
inline constexpr uint16_t kSetXRange = 0x07;
inline constexpr uint16_t kSetYRange = 0x08;
inline constexpr uint16_t kTextCursor = 0x0A;
inline constexpr uint16_t kMotion = 0x0B;
inline constexpr uint16_t kSetHandler = 0x0C;
inline constexpr uint16_t kMickeyRatio = 0x0F;
inline constexpr uint16_t kExclusionArea = 0x10;
inline constexpr uint16_t kDoubleSpeed = 0x13;
inline constexpr uint16_t kSwapHandler = 0x14;
inline constexpr uint16_t kStateSize = 0x15;
inline constexpr uint16_t kSaveState = 0x16;
inline constexpr uint16_t kRestoreState = 0x17;
inline constexpr uint16_t kSetSensitivity = 0x1A;
inline constexpr uint16_t kGetSensitivity = 0x1B;
inline constexpr uint16_t kSetPage = 0x1D;
inline constexpr uint16_t kGetPage = 0x1E;
inline constexpr uint16_t kSoftwareReset = 0x21;
inline constexpr uint16_t kVersion = 0x24;

// Answers.
inline constexpr uint16_t kInstalled = 0xFFFF;   // AX after a reset
inline constexpr uint16_t kButtonsReported = 2;  // BX after a reset
inline constexpr uint16_t kVersionBcd = 0x0626;  // BX of the version function: 6.26
inline constexpr uint8_t kTypePs2 = 4;           // CH of the version function
inline constexpr uint8_t kIrqPs2 = 0;            // CL: 0 for a PS/2 port
}  // namespace int33

class MouseDriver : public InputDevice {
public:
    MouseDriver(Machine& machine, bool present);
    MouseDriver(const MouseDriver&) = delete;
    MouseDriver& operator=(const MouseDriver&) = delete;

    void install();

    Result accept(const InputEvent& event) override;

    bool present() const { return present_; }
    // Where INT 33h leads while the driver is installed (null before).
    FarPtr entry() const { return entry_; }
    const mouse::DriverState& state() const { return state_; }

private:
    void dispatch(Regs& r);
    // One function per INT 33h call, in int33_functions.cpp.
    void reset(Regs& r);
    void show(Regs& r);
    void hide(Regs& r);
    void getState(Regs& r);
    void setPosition(Regs& r);
    void pressInfo(Regs& r);
    void releaseInfo(Regs& r);
    void setXRange(Regs& r);
    void setYRange(Regs& r);
    void textCursor(Regs& r);
    void motion(Regs& r);
    void setHandler(Regs& r);
    void mickeyRatio(Regs& r);
    void exclusionArea(Regs& r);
    void doubleSpeed(Regs& r);
    void swapHandler(Regs& r);
    void stateSize(Regs& r);
    void saveState(Regs& r);
    void restoreState(Regs& r);
    void setSensitivity(Regs& r);
    void getSensitivity(Regs& r);
    void setPage(Regs& r);
    void getPage(Regs& r);
    void version(Regs& r);

    void resetDriver();
    void buttonInfo(Regs& r, std::array<mouse::ButtonLog, mouse::kButtonCount>& logs);
    void callHandler(uint16_t conditions);
    // True while no timer tick has run since the buttons last changed.
    bool changeUnseen() const;

    Machine& machine_;
    bool present_;
    FarPtr entry_;
    mouse::DriverState state_;
    mouse::TextPointer pointer_;
    // machine_.timerInterrupts() when the buttons last changed; none
    // before the first change.
    std::optional<uint64_t> changedAtTick_;
    TickDemand tickWanted_;   // held while a report waits for a tick
};

}  // namespace vpc
