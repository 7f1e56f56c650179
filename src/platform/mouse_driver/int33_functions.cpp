// The INT 33h functions a program calls: one table from function number to
// its routine, and the routines.  Register use follows the classic driver
// interface; the comment at each routine names what it reads and returns.
#include <cstdint>

#include "platform/core/memory.h"
#include "platform/mouse_driver/mouse_driver.h"
#include "platform/mouse_driver/state_image.h"

namespace vpc {

using namespace mouse;

void MouseDriver::dispatch(Regs& r) {
    struct Entry {
        uint16_t function;
        void (MouseDriver::*run)(Regs&);
    };
    static constexpr Entry kFunctions[] = {
        {int33::kReset, &MouseDriver::reset},
        {int33::kShow, &MouseDriver::show},
        {int33::kHide, &MouseDriver::hide},
        {int33::kGetState, &MouseDriver::getState},
        {int33::kSetPosition, &MouseDriver::setPosition},
        {int33::kPressInfo, &MouseDriver::pressInfo},
        {int33::kReleaseInfo, &MouseDriver::releaseInfo},
        {int33::kSetXRange, &MouseDriver::setXRange},
        {int33::kSetYRange, &MouseDriver::setYRange},
        {int33::kTextCursor, &MouseDriver::textCursor},
        {int33::kMotion, &MouseDriver::motion},
        {int33::kSetHandler, &MouseDriver::setHandler},
        {int33::kMickeyRatio, &MouseDriver::mickeyRatio},
        {int33::kExclusionArea, &MouseDriver::exclusionArea},
        {int33::kDoubleSpeed, &MouseDriver::doubleSpeed},
        {int33::kSwapHandler, &MouseDriver::swapHandler},
        {int33::kStateSize, &MouseDriver::stateSize},
        {int33::kSaveState, &MouseDriver::saveState},
        {int33::kRestoreState, &MouseDriver::restoreState},
        {int33::kSetSensitivity, &MouseDriver::setSensitivity},
        {int33::kGetSensitivity, &MouseDriver::getSensitivity},
        {int33::kSetPage, &MouseDriver::setPage},
        {int33::kGetPage, &MouseDriver::getPage},
        {int33::kSoftwareReset, &MouseDriver::reset},
        {int33::kVersion, &MouseDriver::version},
    };
    for (const Entry& e : kFunctions) {
        if (e.function == r.ax) {
            (this->*e.run)(r);
            return;
        }
    }
    machine_.unhandled(r, "INT 33");
}

void MouseDriver::resetDriver() {
    pointer_.remove();
    state_ = resetState(readGeometry(machine_.memory()));
}

// 00h reset, 21h software reset: AX FFFFh, BX number of buttons.  The
// units follow the BIOS video mode at this moment (see geometry.h).
void MouseDriver::reset(Regs& r) {
    resetDriver();
    r.ax = int33::kInstalled;
    r.bx = int33::kButtonsReported;
}

// 01h: one step towards showing; the pointer appears when the counter
// reaches 0 and it never goes above 0.
void MouseDriver::show(Regs&) {
    if (state_.showCounter < 0) ++state_.showCounter;
    pointer_.update(state_);
}

// 02h: one step away from showing; each needs a show to undo it.
void MouseDriver::hide(Regs&) {
    if (state_.showCounter > INT16_MIN) --state_.showCounter;
    pointer_.update(state_);
}

// 03h: BX buttons (bit 0 left, 1 right, 2 middle), CX x, DX y.
void MouseDriver::getState(Regs& r) {
    r.bx = state_.buttons;
    r.cx = uint16_t(state_.pos.x);
    r.dx = uint16_t(state_.pos.y);
}

// 04h: CX x, DX y, clamped to the ranges.  Not a movement of the mouse, so
// the event handler is not called.
void MouseDriver::setPosition(Regs& r) {
    placePointer(state_, {int16_t(r.cx), int16_t(r.dx)});
    pointer_.update(state_);
}

// 05h press and 06h release information, BX the button (0 left, 1 right,
// 2 middle): AX the buttons held, BX the count since the last call (which
// clears it), CX, DX where the last one happened.
void MouseDriver::buttonInfo(Regs& r, std::array<ButtonLog, kButtonCount>& logs) {
    r.ax = state_.buttons;
    if (r.bx >= kButtonCount) {
        r.bx = r.cx = r.dx = 0;
        return;
    }
    ButtonLog& log = logs[r.bx];
    r.bx = log.count;
    r.cx = uint16_t(log.last.x);
    r.dx = uint16_t(log.last.y);
    log.count = 0;
}

void MouseDriver::pressInfo(Regs& r) { buttonInfo(r, state_.presses); }
void MouseDriver::releaseInfo(Regs& r) { buttonInfo(r, state_.releases); }

// 07h horizontal, 08h vertical range: CX, DX the bounds in either order.
void MouseDriver::setXRange(Regs& r) {
    setRange(state_, &DriverState::xRange, int16_t(r.cx), int16_t(r.dx));
    pointer_.update(state_);
}

void MouseDriver::setYRange(Regs& r) {
    setRange(state_, &DriverState::yRange, int16_t(r.cx), int16_t(r.dx));
    pointer_.update(state_);
}

// 0Ah: BX 0 the software pointer with CX screen mask, DX cursor mask;
// BX 1 the hardware cursor (CX, DX its scan lines), which this driver
// does not show on the screen.
void MouseDriver::textCursor(Regs& r) {
    if (r.bx == uint16_t(CursorType::Software)) {
        state_.cursorType = CursorType::Software;
        state_.screenMask = r.cx;
        state_.cursorMask = r.dx;
    } else if (r.bx == uint16_t(CursorType::Hardware)) {
        state_.cursorType = CursorType::Hardware;
    } else {
        machine_.unhandled(r, "INT 33 0A: cursor type");
        return;
    }
    pointer_.update(state_);
}

// 0Bh: CX, DX the mickeys moved since the last call, which clears them.
void MouseDriver::motion(Regs& r) {
    r.cx = uint16_t(state_.motionX);
    r.dx = uint16_t(state_.motionY);
    state_.motionX = state_.motionY = 0;
}

// 0Ch: CX the condition mask, ES:DX the handler; mask 0 or a null
// handler turns the calls off.
void MouseDriver::setHandler(Regs& r) {
    state_.handlerMask = r.cx;
    state_.handler = FarPtr(r.es, r.dx);
}

// 14h: as 0Ch, returning the previous mask in CX and handler in ES:DX.
void MouseDriver::swapHandler(Regs& r) {
    uint16_t oldMask = state_.handlerMask;
    FarPtr oldHandler = state_.handler;
    setHandler(r);
    r.cx = oldMask;
    r.es = oldHandler.seg;
    r.dx = oldHandler.off;
}

// 0Fh: CX, DX mickeys per 8 units horizontally and vertically; 0 keeps
// the ratio (it would stop all motion counting).
void MouseDriver::mickeyRatio(Regs& r) {
    if (r.cx != 0) state_.mickeysPer8X = r.cx;
    if (r.dx != 0) state_.mickeysPer8Y = r.dx;
}

// 10h: CX, DX, SI, DI an area to keep the pointer out of.  Taken; the
// pointer still shows there (the area ends at the next show anyway).
void MouseDriver::exclusionArea(Regs&) {}

// 13h: DX the double-speed threshold.  Kept for 1Bh; positions come from
// the host, so it changes no movement.
void MouseDriver::doubleSpeed(Regs& r) { state_.doubleSpeedThreshold = r.dx; }

// 15h: BX the bytes 16h needs.
void MouseDriver::stateSize(Regs& r) { r.bx = stateImageSize(); }

// 16h: save the state at ES:DX.
void MouseDriver::saveState(Regs& r) { saveStateImage(state_, machine_.memory(), FarPtr(r.es, r.dx)); }

// 17h: restore the state from ES:DX, showing the pointer as it says.  A
// handler address that leads to no code (a damaged or foreign image) is
// dropped rather than called at the next report.
void MouseDriver::restoreState(Regs& r) {
    pointer_.remove();
    state_ = loadStateImage(machine_.memory(), FarPtr(r.es, r.dx));
    if (!machine_.isNative(state_.handler)) {
        state_.handler = FarPtr();
        state_.handlerMask = 0;
    }
    pointer_.update(state_);
}

// 1Ah: BX, CX horizontal and vertical sensitivity, DX double-speed
// threshold; 1Bh returns them.
void MouseDriver::setSensitivity(Regs& r) {
    state_.sensitivityX = r.bx;
    state_.sensitivityY = r.cx;
    state_.doubleSpeedThreshold = r.dx;
}

void MouseDriver::getSensitivity(Regs& r) {
    r.bx = state_.sensitivityX;
    r.cx = state_.sensitivityY;
    r.dx = state_.doubleSpeedThreshold;
}

// 1Dh: BX the display page the pointer is drawn on; 1Eh returns it.
void MouseDriver::setPage(Regs& r) {
    pointer_.remove();
    state_.page = r.bx;
    pointer_.update(state_);
}

void MouseDriver::getPage(Regs& r) { r.bx = state_.page; }

// 24h: BX version, CH interface type, CL interrupt line.
void MouseDriver::version(Regs& r) {
    r.bx = int33::kVersionBcd;
    r.setCh(int33::kTypePs2);
    r.setCl(int33::kIrqPs2);
}

}  // namespace vpc
