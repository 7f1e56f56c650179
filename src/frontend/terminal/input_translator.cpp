// The input translator; see input_translator.h.
#include "frontend/terminal/input_translator.h"

#include <algorithm>
#include <iterator>

#include "platform/cp437.h"

namespace terminal {

namespace {

using frontend::modkey::AnyAlt;
using frontend::modkey::AnyCtrl;
using frontend::modkey::AnyShift;

// The left-hand keys stand for a modifier a terminal reports without
// saying which key it was.
uint8_t modkeysOf(uint8_t mods) {
    return uint8_t(((mods & termmod::Shift) ? frontend::modkey::LShift : 0) |
                   ((mods & termmod::Ctrl) ? frontend::modkey::LCtrl : 0) |
                   ((mods & termmod::Alt) ? frontend::modkey::LAlt : 0));
}

bool isLetterKey(vpc::Key key) {
    for (char c = 'a'; c <= 'z'; ++c)
        if (vpc::keyForChar(uint8_t(c))->key == key) return true;
    return false;
}

// Each bit of a set, in the latch's press order.
constexpr uint8_t kModBits[] = {
    frontend::modkey::LCtrl, frontend::modkey::RCtrl, frontend::modkey::LAlt,
    frontend::modkey::RAlt,  frontend::modkey::LShift, frontend::modkey::RShift,
};

}  // namespace

void InputTranslator::setScreenSize(int cols, int rows) {
    cols_ = std::max(1, cols);
    rows_ = std::max(1, rows);
}

void InputTranslator::translate(const TermEvent& event, vpc::InputSink& sink) {
    if (const auto* k = std::get_if<KeyReport>(&event)) {
        if (kitty_ && k->sequence)
            kittyKey(*k, sink);
        else
            legacyKey(*k, sink);
    } else if (const auto* m = std::get_if<MouseReport>(&event)) {
        mouse(*m, sink);
    } else if (std::holds_alternative<PasteStart>(event)) {
        inPaste_ = true;
        maskedForPaste_ = physical_;
        releasePhysical(maskedForPaste_, sink);
    } else if (const auto* end = std::get_if<PasteEnd>(&event)) {
        inPaste_ = false;
        latch_.releaseAll(sink);
        pressPhysical(maskedForPaste_, sink);
        maskedForPaste_ = 0;
        if (end->truncated) pasteTruncated_ = true;
    }
    // The terminal's answers to queries are the frontend's business.
}

void InputTranslator::typeChar(char32_t c, uint8_t modkeys, vpc::InputSink& sink) {
    auto byte = vpc::cp437::fromUnicode(c);
    if (!byte) return;   // code page 437 has no such character
    auto stroke = vpc::keyForChar(*byte);
    if (!stroke) {
        latch_.hold(modkeys, sink);
        sink.push(vpc::CharEvent{*byte});
        return;
    }
    bool shift = stroke->shift;
    // With Caps Lock on the PC, Shift gives the small letter.
    if (capsOn() && isLetterKey(stroke->key)) shift = !shift;
    if (shift)
        modkeys |= (modkeys & AnyShift) ? 0 : frontend::modkey::LShift;
    else
        modkeys &= uint8_t(~AnyShift);
    latch_.tap(stroke->key, modkeys, sink);
}

void InputTranslator::legacyKey(const KeyReport& r, vpc::InputSink& sink) {
    if (r.action == vpc::KeyAction::Release) return;   // a latch needs no releases
    uint8_t modkeys = modkeysOf(r.mods);
    std::optional<uint8_t> host = (shiftState_ && !inPaste_) ? shiftState_() : std::nullopt;
    if (r.key != vpc::Key::None) {
        followKeypad(r.keypad, sink);
        // The host knows which Shift is down: it replaces the left Shift a
        // form implies (rxvt's and the console's Shift-F3 as "CSI 25 ~").
        if (host && (*host & AnyShift)) modkeys &= uint8_t(~AnyShift);
        if (host) modkeys |= *host;
        latch_.tap(r.key, modkeys, sink);
        return;
    }
    // A character says itself whether Shift was down; Ctrl and Alt come
    // from the report and the host (not AltGr, which chose the character).
    if (host) modkeys |= uint8_t(*host & ~(AnyShift | frontend::modkey::RAlt));
    if (r.mods & termmod::Shift) modkeys |= frontend::modkey::LShift;
    auto byte = vpc::cp437::fromUnicode(r.ch);
    auto stroke = byte ? vpc::keyForChar(*byte) : std::nullopt;
    if (stroke && (r.mods & termmod::Shift)) {
        // Shift reported with a character (modifyOtherKeys' Ctrl-Shift-A):
        // the key with Shift, whatever case the terminal gave.
        latch_.tap(stroke->key, modkeys, sink);
        return;
    }
    typeChar(r.ch, uint8_t(modkeys & ~AnyShift), sink);
}

bool InputTranslator::textMatchesKey(std::u32string_view text, vpc::Key key) const {
    if (text.size() != 1) return false;
    auto byte = vpc::cp437::fromUnicode(text[0]);
    auto stroke = byte ? vpc::keyForChar(*byte) : std::nullopt;
    if (!stroke || stroke->key != key) return false;
    if (key == vpc::Key::Space) return true;
    bool shift = (physical_ & AnyShift) != 0;
    if (capsOn() && isLetterKey(key)) shift = !shift;
    return stroke->shift == shift;
}

void InputTranslator::kittyKey(const KeyReport& r, vpc::InputSink& sink) {
    latch_.releaseAll(sink);   // what plain bytes latched ends with the next real report
    vpc::Key key = r.key;
    if (key == vpc::Key::None) {
        auto byte = vpc::cp437::fromUnicode(r.ch);
        auto stroke = byte ? vpc::keyForChar(*byte) : std::nullopt;
        if (stroke) key = stroke->key;
    }
    const bool release = r.action == vpc::KeyAction::Release;

    if (vpc::isModifier(key)) {
        const uint8_t bit = frontend::modifierBitOf(key);
        if (r.action == vpc::KeyAction::Press && !(physical_ & bit)) {
            physical_ |= bit;
            sink.push(vpc::KeyEvent{key, vpc::KeyAction::Press});
        } else if (release && (physical_ & bit)) {
            physical_ &= uint8_t(~bit);
            sink.push(vpc::KeyEvent{key, vpc::KeyAction::Release});
        }
        return;
    }
    if (key == vpc::Key::CapsLock || key == vpc::Key::NumLock) {
        // The lock state is given to the PC as a state, not as a toggle.
        // Its own reports' lock bits may still show the state before (X
        // unlocks on the release), so only the press counts.
        if (r.action == vpc::KeyAction::Press) toggleLock(key, r.mods, sink);
        return;
    }
    syncLocks(r.mods, sink);
    if (release) {
        if (key != vpc::Key::None && down_.test(uint16_t(key))) {
            down_.reset(uint16_t(key));
            sink.push(vpc::KeyEvent{key, vpc::KeyAction::Release});
        }
        return;
    }
    reconcile(r.mods, sink);
    if (r.key == vpc::Key::None) {
        // A key that types a character: the PC key, unless the host's
        // layout makes it type something else.
        const std::u32string_view text = r.text();
        if (!text.empty() && !textMatchesKey(text, key)) {
            typeMasked(text, sink);
            return;
        }
        if (key == vpc::Key::None) {
            typeMasked(text.empty() ? std::u32string_view(&r.ch, 1) : text, sink);
            return;
        }
    }
    down_.set(uint16_t(key));
    sink.push(vpc::KeyEvent{key, r.action});
}

void InputTranslator::releasePhysical(uint8_t bits, vpc::InputSink& sink) {
    for (auto it = std::rbegin(kModBits); it != std::rend(kModBits); ++it)
        if (bits & *it) sink.push(vpc::KeyEvent{frontend::modifierKeyOf(*it), vpc::KeyAction::Release});
}

void InputTranslator::pressPhysical(uint8_t bits, vpc::InputSink& sink) {
    for (uint8_t bit : kModBits)
        if (bits & bit) sink.push(vpc::KeyEvent{frontend::modifierKeyOf(bit), vpc::KeyAction::Press});
}

void InputTranslator::typeMasked(std::u32string_view text, vpc::InputSink& sink) {
    const uint8_t held = physical_;
    releasePhysical(held, sink);
    for (char32_t c : text) typeChar(c, 0, sink);
    latch_.releaseAll(sink);
    pressPhysical(held, sink);
}

void InputTranslator::reconcile(uint8_t mods, vpc::InputSink& sink) {
    struct Pair {
        uint8_t reported;
        uint8_t keys;
        uint8_t left;
    };
    constexpr Pair pairs[] = {
        {termmod::Ctrl, AnyCtrl, frontend::modkey::LCtrl},
        {termmod::Alt, AnyAlt, frontend::modkey::LAlt},
        {termmod::Shift, AnyShift, frontend::modkey::LShift},
    };
    for (const Pair& p : pairs) {
        const uint8_t down = physical_ & p.keys;
        if ((mods & p.reported) && !down) {
            physical_ |= p.left;
            pressPhysical(p.left, sink);
        } else if (!(mods & p.reported) && down) {
            physical_ &= uint8_t(~p.keys);
            releasePhysical(down, sink);
        }
    }
}

void InputTranslator::syncLocks(uint8_t mods, vpc::InputSink& sink) {
    const vpc::LockEvent l{(mods & termmod::NumLock) != 0, (mods & termmod::CapsLock) != 0};
    if (locks_ && *locks_ == l) return;
    setLocks(l, sink);
}

void InputTranslator::toggleLock(vpc::Key key, uint8_t mods, vpc::InputSink& sink) {
    // Unknown so far: the press report's bits, the state before it.
    vpc::LockEvent l = locks_.value_or(vpc::LockEvent{(mods & termmod::NumLock) != 0, (mods & termmod::CapsLock) != 0});
    if (key == vpc::Key::CapsLock)
        l.capsLock = !l.capsLock;
    else
        l.numLock = !l.numLock;
    setLocks(l, sink);
}

void InputTranslator::followKeypad(KeypadForm form, vpc::InputSink& sink) {
    if (form == KeypadForm::None) return;
    const bool numLock = form == KeypadForm::Application && keypadCodesMeanNumLock_;
    // Until told otherwise the PC's locks are as it started: both off.
    vpc::LockEvent l = locks_.value_or(vpc::LockEvent{});
    if (l.numLock == numLock) return;
    l.numLock = numLock;
    setLocks(l, sink);
}

void InputTranslator::setLocks(vpc::LockEvent locks, vpc::InputSink& sink) {
    locks_ = locks;
    sink.push(locks);
}

void InputTranslator::mouse(const MouseReport& m, vpc::InputSink& sink) {
    if (m.suspect) motionModifiersTrusted_ = false;
    const bool motion = m.kind == MouseReport::Kind::Motion;
    // A legacy report's modifiers are held like a key's, but not those of
    // a motion report when the terminal's are not the host's.
    if (kitty_)
        latch_.releaseAll(sink);
    else if (!motion || motionModifiersTrusted_)
        latch_.hold(modkeysOf(m.mods), sink);

    const int col = std::clamp(m.col, 0, cols_ - 1), row = std::clamp(m.row, 0, rows_ - 1);
    auto push = [&](uint8_t buttons) {
        const vpc::MouseEvent e{vpc::MouseEvent::Space::Cell, int16_t(col * 8 + 4), int16_t(row * 16 + 8), buttons};
        buttons_ = buttons;
        lastMouse_ = e;
        sink.push(e);
    };
    // The buttons held come from presses and releases alone, and each
    // change of one reaches the PC as an event of its own at the report's
    // position, so the driver counts every press and release.
    switch (m.kind) {
        case MouseReport::Kind::Press:
            // A press of a button held: its release was lost; the PC sees
            // it now, so this press is a press again.
            if (buttons_ & m.button) push(uint8_t(buttons_ & ~m.button));
            push(uint8_t(buttons_ | m.button));
            return;
        case MouseReport::Kind::Release: {
            // X10 says no button: every button held goes up, one by one.
            const uint8_t up = m.button ? uint8_t(buttons_ & m.button) : buttons_;
            for (uint8_t bit = 1; bit != 0; bit = uint8_t(bit << 1))
                if (up & bit) push(uint8_t(buttons_ & ~bit));
            if (up) return;
            break;   // a release of a button not held: a move at most
        }
        case MouseReport::Kind::Motion:
            break;
    }
    const vpc::MouseEvent e{vpc::MouseEvent::Space::Cell, int16_t(col * 8 + 4), int16_t(row * 16 + 8), buttons_};
    if (lastMouse_ && *lastMouse_ == e) return;
    push(buttons_);
}

}  // namespace terminal
