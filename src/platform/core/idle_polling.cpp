// Recognising a polling program; see idle_polling.h.
#include "platform/core/idle_polling.h"

namespace vpc {

namespace {

// A call that only asks: an interrupt vector with its function in AH, or
// in the whole of AX where the service numbers its functions so.
struct PollingQuery {
    uint8_t vector;
    bool wholeAx;
    uint16_t function;
};

constexpr PollingQuery kPollingQueries[] = {
    {0x10, false, 0x03},     // cursor position and shape
    {0x10, false, 0x08},     // character and attribute at the cursor
    {0x10, false, 0x0F},     // video mode
    {0x15, true, 0x1000},    // time-slice release (it waits by itself)
    {0x16, false, 0x01},     // keystroke waiting?
    {0x16, false, 0x02},     // shift flags
    {0x16, false, 0x11},
    {0x16, false, 0x12},
    {0x1A, false, 0x00},     // tick count
    {0x1A, false, 0x02},     // real-time clock time and date
    {0x1A, false, 0x04},
    {0x21, false, 0x0B},     // standard input status
    {0x21, false, 0x2A},     // date and time
    {0x21, false, 0x2C},
    {0x2F, true, 0x1680},    // time-slice release (it waits by itself)
    {0x33, true, 0x0003},    // mouse position and buttons
    {0x33, true, 0x0005},    // press and release counts
    {0x33, true, 0x0006},
    {0x33, true, 0x000B},    // motion counters
};

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

}  // namespace

bool isPollingQuery(uint8_t vector, const Regs& regs) {
    for (const PollingQuery& q : kPollingQueries)
        if (q.vector == vector && (q.wholeAx ? regs.ax : regs.ah()) == q.function) return true;
    return false;
}

uint64_t screenFingerprint(const ScreenView& view) {
    uint64_t h = kFnvOffset;
    auto mix = [&h](unsigned byte) { h = (h ^ (byte & 0xFF)) * kFnvPrime; };
    if (view.cells && view.cols > 0 && view.rows > 0)
        for (size_t i = 0, n = size_t(view.cols) * size_t(view.rows) * 2; i < n; ++i) mix(view.cells[i]);
    for (int v : {view.cursorRow, view.cursorCol, view.cursorStart, view.cursorEnd, int(view.cursorVisible)}) mix(unsigned(v));
    return h;
}

bool IdlePolling::emptyKeyCheck(const std::function<uint64_t()>& screen) {
    ++checks_;
    if (checks_ == kScreenSampleAt) screenSample_ = screen();
    if (checks_ < kRunChecks) return false;
    checks_ = 0;
    // A program that keeps drawing while it checks is working, not idle.
    return screen() == screenSample_;
}

}  // namespace vpc
