// The BIOS keyboard interrupt; see keyboard_irq.h.
#include "platform/bios/keyboard_irq.h"

#include "platform/bios/keystroke_table.h"
#include "platform/bios/scan_bytes.h"
#include "platform/core/bios_data_area.h"
#include "platform/core/memory_map.h"

namespace vpc {

namespace {

namespace s1 = bda::shift1;
namespace s2 = bda::shift2;
namespace f3 = bda::flags3;

namespace led = bda::leds;
constexpr uint16_t kBreakFlag = bda::kBreakFlag;
// Set by ctrlBreak() with OR, which keeps the other bits; within this class only reset() clears
// it.
constexpr uint8_t kBreakSeen = 0x80;
constexpr uint8_t kLastWasE1 = f3::LastWasE1;

// Make codes of the keys the BIOS handles by themselves; the right-hand Ctrl
// and Alt, the grey Insert and Delete and Print Screen send the same code
// after E0h.
namespace scan {
constexpr uint8_t LeftShift = scanCode(Key::LShift);
constexpr uint8_t RightShift = scanCode(Key::RShift);
constexpr uint8_t Ctrl = scanCode(Key::LCtrl);
constexpr uint8_t Alt = scanCode(Key::LAlt);
constexpr uint8_t CapsLock = scanCode(Key::CapsLock);
constexpr uint8_t NumLock = scanCode(Key::NumLock);
constexpr uint8_t ScrollLock = scanCode(Key::ScrollLock);   // with Ctrl (also after E0h): Break
constexpr uint8_t Insert = scanCode(Key::Kp0);
constexpr uint8_t Delete = scanCode(Key::KpPeriod);
constexpr uint8_t PrintScreen = scanCode(Key::PrintScreen);
constexpr uint8_t SysReq = scanCode(Key::SysReq);
// The code below compares the bare code and tells the two keys of a pair apart by the E0h flag,
// which works only while these codes are equal.
static_assert(Ctrl == scanCode(Key::RCtrl) && Alt == scanCode(Key::RAlt) && Insert == scanCode(Key::Insert) &&
              Delete == scanCode(Key::Delete));
}  // namespace scan

constexpr uint16_t kKeyboardData = 0x60;
constexpr uint8_t kIntercept = 0x4F;   // INT 15h function

// Tells Insert from a typed digit on the same key: 5200h and 52E0h are Insert, while 5230h is the
// character 0 from the keypad.
bool isInsertWord(uint16_t word) {
    const uint8_t ch = uint8_t(word);
    return (word >> 8) == scan::Insert && (ch == 0 || ch == 0xE0);
}

}  // namespace

uint8_t KeyboardIrq::get(uint16_t bdaOffset) const { return m_.memory().read8(memory_map::bda(bdaOffset)); }

void KeyboardIrq::set(uint16_t bdaOffset, uint8_t value) {
    m_.memory().write8(memory_map::bda(bdaOffset), value);
}

void KeyboardIrq::reset() {
    set(bda::kShiftFlags1, 0);
    set(bda::kShiftFlags2, 0);
    set(bda::kAltKeypad, 0);
    set(bda::kKbdFlags3, f3::Enhanced);
    set(bda::kKbdLeds, 0);
    set(kBreakFlag, 0);
}

// Rebuilds the three lock bits from the toggles in shift flags 1 and keeps the other bits of the
// LED byte.
void KeyboardIrq::updateLeds() {
    const uint8_t flags = get(bda::kShiftFlags1);
    uint8_t leds = uint8_t(get(bda::kKbdLeds) & ~(led::ScrollLock | led::NumLock | led::CapsLock));
    if (flags & s1::ScrollLock) leds |= led::ScrollLock;
    if (flags & s1::NumLock) leds |= led::NumLock;
    if (flags & s1::CapsLock) leds |= led::CapsLock;
    set(bda::kKbdLeds, leds);
}

// Sets the toggles to the given states instead of flipping them. Scroll Lock, Insert and the held
// bits in shift flags 2 stay as they are.
void KeyboardIrq::setLocks(bool numLock, bool capsLock) {
    uint8_t flags = uint8_t(get(bda::kShiftFlags1) & ~(s1::NumLock | s1::CapsLock));
    if (numLock) flags |= s1::NumLock;
    if (capsLock) flags |= s1::CapsLock;
    set(bda::kShiftFlags1, flags);
    updateLeds();
}

// Offers the byte to INT 15h function 4Fh before using it. Carry goes in set; a hook that returns
// it clear has consumed the byte, and one that leaves it set may have put another code in AL, so
// AL is what gets processed.
void KeyboardIrq::handle(Regs&) {
    Regs intercept;
    intercept.ax = uint16_t(kIntercept << 8 | m_.in(kKeyboardData));
    intercept.setCarry(true);
    m_.callFar(m_.vector(0x15), intercept);
    if (!intercept.carry()) return;
    process(intercept.al());
}

// Takes one byte per call, so a prefix has to be remembered in the BIOS data area until the next
// interrupt.
void KeyboardIrq::process(uint8_t byte) {
    const uint8_t flags3 = get(bda::kKbdFlags3);
    if (byte == scan_byte::Extended) {
        set(bda::kKbdFlags3, flags3 | f3::LastWasE0);
        return;
    }
    if (byte == scan_byte::PausePrefix) {
        set(bda::kKbdFlags3, flags3 | kLastWasE1);
        return;
    }
    // The E0h flag counts for one byte only. It is cleared in memory before shiftOrLockKey(),
    // which reads that flag byte again and writes it back.
    const bool extended = (flags3 & f3::LastWasE0) != 0;
    set(bda::kKbdFlags3, uint8_t(flags3 & ~f3::LastWasE0));
    const bool isRelease = (byte & scan_byte::Break) != 0;
    const uint8_t code = uint8_t(byte & ~scan_byte::Break);

    // The flag has to outlast the 1Dh and end at the 45h; otherwise the 45h would be taken for Num
    // Lock.
    if (flags3 & kLastWasE1) {
        // E1 1D 45 (E1 9D C5): Pause.  The Ctrl-like bytes inside it are
        // not Ctrl; the sequence does nothing here.
        if (code == scan::Ctrl) return;
        set(bda::kKbdFlags3, uint8_t(get(bda::kKbdFlags3) & ~kLastWasE1));
        return;
    }
    // The fake Shift bytes a keyboard sends around grey keys.
    if (extended && (code == scan::LeftShift || code == scan::RightShift)) return;
    // A true result means the key is finished. Ctrl with Scroll Lock gives false, so that make()
    // can turn it into a Break.
    if (shiftOrLockKey(code, extended, isRelease)) return;
    if (isRelease)
        release(code, extended);
    else
        make(code, extended);
}

// Works on copies of the three flag bytes and stores them together at the end; the paths that
// return early leave memory unchanged.
bool KeyboardIrq::shiftOrLockKey(uint8_t code, bool extended, bool isRelease) {
    uint8_t flags1 = get(bda::kShiftFlags1);
    uint8_t flags2 = get(bda::kShiftFlags2);
    uint8_t flags3 = get(bda::kKbdFlags3);
    auto apply = [&](uint8_t& byte, uint8_t bit) {
        byte = isRelease ? uint8_t(byte & ~bit) : uint8_t(byte | bit);
    };

    switch (code) {
    case scan::LeftShift:
    case scan::RightShift:
        apply(flags1, code == scan::LeftShift ? s1::LeftShift : s1::RightShift);
        break;
    case scan::Ctrl:
        if (extended)
            apply(flags3, f3::RightCtrl);
        else
            apply(flags2, s2::LeftCtrl);
        // The combined Ctrl bit comes from both keys, so releasing the left one while the right
        // one is down leaves Ctrl on. Alt works the same way below.
        flags1 = (flags2 & s2::LeftCtrl) || (flags3 & f3::RightCtrl) ? uint8_t(flags1 | s1::Ctrl)
                                                                      : uint8_t(flags1 & ~s1::Ctrl);
        break;
    case scan::Alt:
        if (extended)
            apply(flags3, f3::RightAlt);
        else
            apply(flags2, s2::LeftAlt);
        flags1 = (flags2 & s2::LeftAlt) || (flags3 & f3::RightAlt) ? uint8_t(flags1 | s1::Alt)
                                                                    : uint8_t(flags1 & ~s1::Alt);
        if (isRelease) {
            // Releasing either Alt ends the code: after keypad 6 and 5 the byte is 65 and word
            // 0041h is stored. Zero means no code was typed. The byte is cleared so the next code
            // starts afresh.
            const uint8_t altCode = get(bda::kAltKeypad);
            set(bda::kAltKeypad, 0);
            if (altCode != 0) storeWord(altCode);
        }
        break;
    case scan::CapsLock:
    case scan::NumLock:
    case scan::ScrollLock: {
        // Ctrl with Scroll Lock (or with Pause, which sends E0 46) is Break.
        if (code == scan::ScrollLock && !isRelease && (flags1 & s1::Ctrl)) return false;
        // Without this, the E0h C6h after a Break would clear the held bit of the real Scroll Lock
        // key.
        if (extended) return true;   // the rest of Pause's Break sequence
        // The toggle and its "held" bit share a value in 0017h and 0018h.
        const uint8_t bit = code == scan::CapsLock ? s1::CapsLock
                            : code == scan::NumLock ? s1::NumLock
                                                    : s1::ScrollLock;
        // For Caps Lock, the bytes 3Ah 3Ah BAh flip the toggle once: the first sets the held bit,
        // the second finds it set, and the release clears it.
        if (isRelease) {
            flags2 = uint8_t(flags2 & ~bit);
        } else if (!(flags2 & bit)) {   // a typematic repeat toggles nothing
            flags2 |= bit;
            flags1 ^= bit;
        }
        break;
    }
    default:
        return false;
    }
    set(bda::kShiftFlags1, flags1);
    set(bda::kShiftFlags2, flags2);
    set(bda::kKbdFlags3, flags3);
    // Must follow the writes above, since it reads the toggles from memory.
    updateLeds();
    return true;
}

// Decides what a make code does without changing any state, so wouldStore() can ask in advance and
// make() then reaches the same answer from the same flags.
KeyboardIrq::MakeAction KeyboardIrq::decideMake(uint8_t code, bool extended) const {
    using Kind = MakeAction::Kind;
    const uint8_t flags1 = get(bda::kShiftFlags1);
    const bool alt = (flags1 & s1::Alt) != 0;
    const bool ctrl = (flags1 & s1::Ctrl) != 0;

    if (code == scan::ScrollLock && ctrl) return {Kind::Break};
    if (code == scan::SysReq && !extended) return {Kind::SysReq};
    const keystroke::Row* row = keystroke::findRow(code, extended);
    if (!row) return {};
    if (alt) {
        if (ctrl && code == scan::Delete) return {};   // the restart combination
        // The grey keys share codes with the keypad: 48h is keypad 8, but E0h 48h is the grey up
        // arrow and must not add a digit.
        if (!extended)
            if (auto digit = keystroke::keypadDigit(*row)) return {Kind::AltDigit, 0, *digit};
    }
    // The keypad asterisk sends the same 37h without E0h, so the prefix is what selects the print
    // screen call.
    if (extended && code == scan::PrintScreen && !alt && !ctrl) return {Kind::PrintScreen};
    const uint16_t word = keystroke::wordFor(*row, flags1);
    if (word == 0) return {};
    return {Kind::Store, word};
}

// Keyboard asks this while the buffer is full, so it has to agree with what process() would store.
// A Break counts as storing nothing and gets through, as it empties the buffer. A held Insert also
// passes, because its repeats are dropped.
bool KeyboardIrq::wouldStore(uint8_t code, bool extended, bool isRelease) const {
    if (isRelease) return code == scan::Alt && get(bda::kAltKeypad) != 0;
    const MakeAction action = decideMake(code, extended);
    if (action.kind != MakeAction::Kind::Store) return false;
    return !(isInsertWord(action.word) && (get(bda::kShiftFlags2) & s2::InsertDown));
}

void KeyboardIrq::make(uint8_t code, bool extended) {
    using Kind = MakeAction::Kind;
    const MakeAction action = decideMake(code, extended);
    // Any key but a keypad digit ends an Alt code being typed.
    if (action.kind != Kind::AltDigit && (get(bda::kShiftFlags1) & s1::Alt)) set(bda::kAltKeypad, 0);

    switch (action.kind) {
    case Kind::Nothing:
        return;
    // The sum is kept in eight bits, so it wraps: 3, 0, 0 gives 3, 30, then 300 - 256 = 44, and
    // releasing Alt stores 002Ch.
    case Kind::AltDigit:
        set(bda::kAltKeypad, uint8_t(get(bda::kAltKeypad) * 10 + action.digit));
        return;
    case Kind::Break:
        ctrlBreak();
        return;
    // Called through the vector, so a program's own INT 05h handler gets control.
    case Kind::PrintScreen: {
        Regs regs;
        m_.callFar(m_.vector(0x05), regs);
        return;
    }
    case Kind::SysReq:
        set(bda::kShiftFlags2, get(bda::kShiftFlags2) | s2::SysReq);
        return;
    case Kind::Store:
        // The first press flips the insert state and also stores its word. A digit typed with the
        // same key fails this test and changes no flag.
        if (isInsertWord(action.word)) {
            const uint8_t flags2 = get(bda::kShiftFlags2);
            if (flags2 & s2::InsertDown) return;   // held: repeats do nothing
            set(bda::kShiftFlags2, flags2 | s2::InsertDown);
            set(bda::kShiftFlags1, get(bda::kShiftFlags1) ^ s1::Insert);
        }
        storeWord(action.word);
        return;
    }
}

// Only Insert and SysReq have a held bit to clear here; other releases do nothing. Keypad 0 and
// grey Insert share one bit.
void KeyboardIrq::release(uint8_t code, bool extended) {
    if (code == scan::Insert) set(bda::kShiftFlags2, uint8_t(get(bda::kShiftFlags2) & ~s2::InsertDown));
    if (code == scan::SysReq && !extended)
        set(bda::kShiftFlags2, uint8_t(get(bda::kShiftFlags2) & ~s2::SysReq));
}

void KeyboardIrq::storeWord(uint16_t word) {
    // A full buffer keeps what it has; the new word is lost.
    buffer_.put(word);
}

// The order matters: the INT 1Bh handler finds the buffer empty and the break flag set, and word
// 0000h goes in after it returns. Emptying first makes room for that word even if the buffer was
// full.
void KeyboardIrq::ctrlBreak() {
    buffer_.clear();
    set(kBreakFlag, get(kBreakFlag) | kBreakSeen);
    Regs regs;
    m_.callFar(m_.vector(0x1B), regs);
    storeWord(0x0000);
}

}  // namespace vpc
