// The window's input translation; see window_input.h.
#include "frontend/window/window_input.h"

#include <algorithm>
#include <iterator>

#include "frontend/window/key_map.h"
#include "platform/cp437.h"

namespace window {

namespace {

using frontend::modkey::AnyAlt;
using frontend::modkey::AnyCtrl;
using frontend::modkey::AnyShift;

// Each modifier bit, in the order modifiers are pressed (released in reverse).
constexpr uint8_t kModBits[] = {
    frontend::modkey::LCtrl, frontend::modkey::RCtrl, frontend::modkey::LAlt,
    frontend::modkey::RAlt,  frontend::modkey::LShift, frontend::modkey::RShift,
};

// Cell-space events carry the pixel within an 8 x 16 cell.
constexpr int kEventCellWidth = 8;
// mouseAt scales the row within a real cell to these 16 lines, whatever height setGeometry was
// given.
constexpr int kEventCellHeight = 16;

bool isAsciiLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The one character `utf8` holds, in code page 437; no value for none,
// several, or one the code page lacks.
std::optional<uint8_t> singleCharacter(std::string_view utf8) {
    // decodeUtf8 moves pos past the character it read, so a pos short of the end means that more
    // text follows.
    size_t pos = 0;
    const std::optional<char32_t> c = vpc::cp437::decodeUtf8(utf8, pos);
    if (!c || pos != utf8.size()) return std::nullopt;
    return vpc::cp437::fromUnicode(*c);
}

// A button the PC lacks gives 0, which leaves buttons_ unchanged in take; the pointer position of
// that event still counts.
uint8_t mouseButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return vpc::mouse_button::Left;
        case SDL_BUTTON_RIGHT: return vpc::mouse_button::Right;
        case SDL_BUTTON_MIDDLE: return vpc::mouse_button::Middle;
        default: return 0;
    }
}

}  // namespace

// The floor of 1 keeps the divisions in mouseAt defined and the upper bounds of its clamps from
// falling below 0.
void WindowInput::setGeometry(int cols, int rows, int cellWidth, int cellHeight) {
    cols_ = std::max(1, cols);
    rows_ = std::max(1, rows);
    cellWidth_ = std::max(1, cellWidth);
    cellHeight_ = std::max(1, cellHeight);
}

bool WindowInput::take(const SDL_Event& event, const SDL_Event* next, vpc::InputSink& sink) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Only a text event directly behind the press belongs to the key. The true result
            // tells the caller to skip it; handled again, it would reach the SDL_TEXTINPUT case
            // and type the character twice.
            const bool withText = event.type == SDL_KEYDOWN && next && next->type == SDL_TEXTINPUT;
            key(event.key, withText ? &next->text : nullptr, sink);
            return withText;
        }
        case SDL_TEXTINPUT: typeMasked(event.text.text, sink); return false;
        case SDL_MOUSEMOTION: mouseAt(event.motion.x, event.motion.y, sink); return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const uint8_t bit = mouseButtonOf(event.button.button);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                buttons_ |= bit;
            else
                buttons_ &= uint8_t(~bit);
            // The button bits are updated first, since mouseAt puts buttons_ into the event it
            // sends.
            mouseAt(event.button.x, event.button.y, sink);
            return false;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its direction reversed, so negating y makes a positive count
            // mean Up again.
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            wheel(notches, sink);
            return false;
        }
        default: return false;
    }
}

void WindowInput::syncLocks(uint16_t sdlMods, vpc::InputSink& sink) {
    const vpc::LockEvent l{(sdlMods & KMOD_NUM) != 0, (sdlMods & KMOD_CAPS) != 0};
    // locks_ is empty until the first call, so the first state is sent even when both locks are
    // off.
    if (locks_ && *locks_ == l) return;
    locks_ = l;
    sink.push(l);
}

// down_ decides what passes: a release without a recorded press is dropped, and a repeat without
// one becomes a press. A key held across releaseAll therefore comes back as a fresh press if the
// host goes on repeating it.
void WindowInput::pushKey(vpc::Key key, vpc::KeyAction action, vpc::InputSink& sink) {
    const auto index = size_t(key);
    if (action == vpc::KeyAction::Release) {
        if (!down_.test(index)) return;
        down_.reset(index);
    } else {
        if (action == vpc::KeyAction::Repeat && !down_.test(index)) action = vpc::KeyAction::Press;
        down_.set(index);
    }
    sink.push(vpc::KeyEvent{key, action});
}

void WindowInput::key(const SDL_KeyboardEvent& e, const SDL_TextInputEvent* text, vpc::InputSink& sink) {
    // The locks go first, because textMatchesKey and typeMasked below read locks_ and the PC must
    // have the same state before the key arrives.
    syncLocks(uint16_t(e.keysym.mod), sink);
    const bool press = e.type == SDL_KEYDOWN;
    const vpc::Key k = pcKeyOf(e.keysym.scancode);
    if (k == vpc::Key::None) {
        // A key the PC lacks may still type a character.
        if (press && text) typeMasked(text->text, sink);
        return;
    }
    // The lock keys reach the PC as the lock state above.
    if (k == vpc::Key::CapsLock || k == vpc::Key::NumLock) return;
    const auto index = size_t(k);

    if (vpc::isModifier(k)) {
        const uint8_t bit = frontend::modifierBitOf(k);
        // Testing the bit drops host repeats of a held modifier and releases of one already let go
        // by releaseAll.
        if (press && !(modkeys_ & bit)) {
            modkeys_ |= bit;
            pushKey(k, vpc::KeyAction::Press, sink);
        } else if (!press && (modkeys_ & bit)) {
            modkeys_ &= uint8_t(~bit);
            pushKey(k, vpc::KeyAction::Release, sink);
        }
        return;
    }
    if (!press) {
        // The PC never saw this press, so its release ends here as well.
        if (swallowed_.test(index))
            swallowed_.reset(index);
        else
            pushKey(k, vpc::KeyAction::Release, sink);
        return;
    }
    if (k == vpc::Key::Enter && (modkeys_ & AnyAlt) && !(modkeys_ & (AnyCtrl | AnyShift))) {
        if (!e.repeat) toggle_ = true;
        swallowed_.set(index);
        return;
    }
    // Once Alt is let go the test above no longer matches, yet Enter may still be repeating; the
    // mark holds until its release.
    if (swallowed_.test(index)) return;   // a repeat of Alt-Enter
    // A key typed as a character is not entered in down_ here, so pushKey drops its later release
    // unless an earlier press was recorded.
    if (text && !isKeypadKey(k) && !textMatchesKey(text->text, k)) {
        typeMasked(text->text, sink);
        return;
    }
    pushKey(k, e.repeat ? vpc::KeyAction::Repeat : vpc::KeyAction::Press, sink);
}

bool WindowInput::textMatchesKey(std::string_view utf8, vpc::Key key) const {
    const std::optional<uint8_t> byte = singleCharacter(utf8);
    const std::optional<vpc::KeyStroke> stroke = byte ? vpc::keyForChar(*byte) : std::nullopt;
    if (!stroke || stroke->key != key) return false;
    if (key == vpc::Key::Space) return true;
    // Caps Lock inverts Shift for letters: with it on and Shift up, shift becomes true, which
    // matches a stroke that needs Shift, such as the one for a capital A.
    bool shift = (modkeys_ & AnyShift) != 0;
    if (locks_ && locks_->capsLock && isAsciiLetter(*byte)) shift = !shift;
    return stroke->shift == shift;
}

void WindowInput::typeMasked(std::string_view utf8, vpc::InputSink& sink) {
    // modkeys_ keeps its value throughout, since the user still holds these keys; the events go
    // straight to the sink and leave down_ alone too.
    const uint8_t held = modkeys_;
    for (auto it = std::rbegin(kModBits); it != std::rend(kModBits); ++it)
        if (held & *it) sink.push(vpc::KeyEvent{frontend::modifierKeyOf(*it), vpc::KeyAction::Release});
    // The loop has no step of its own: it relies on decodeUtf8 moving pos forward, even where it
    // returns no value.
    for (size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> c = vpc::cp437::decodeUtf8(utf8, pos);
        const std::optional<uint8_t> byte = c ? vpc::cp437::fromUnicode(*c) : std::nullopt;
        if (!byte) continue;   // code page 437 has no such character
        const std::optional<vpc::KeyStroke> stroke = vpc::keyForChar(*byte);
        if (!stroke) {
            // No key stroke makes this character, so a Shift latched for the one before is let go
            // before it is sent as a plain character.
            latch_.releaseAll(sink);
            sink.push(vpc::CharEvent{*byte});
            continue;
        }
        bool shift = stroke->shift;
        // With Caps Lock on the PC, Shift gives the small letter.
        if (locks_ && locks_->capsLock && isAsciiLetter(*byte)) shift = !shift;
        latch_.tap(stroke->key, shift ? frontend::modkey::LShift : 0, sink);
    }
    // The latched modifiers must go before the held ones return, or a typed Shift would mix with
    // the user's own.
    latch_.releaseAll(sink);
    for (uint8_t bit : kModBits)
        if (held & bit) sink.push(vpc::KeyEvent{frontend::modifierKeyOf(bit), vpc::KeyAction::Press});
}

void WindowInput::releaseAll(vpc::InputSink& sink) {
    // Modifiers are in down_ too, but are skipped here so that they go last, after the keys they
    // were held with.
    for (size_t i = 0; i < down_.size(); ++i)
        if (down_.test(i) && !vpc::isModifier(vpc::Key(i)))
            sink.push(vpc::KeyEvent{vpc::Key(i), vpc::KeyAction::Release});
    down_.reset();
    swallowed_.reset();
    for (auto it = std::rbegin(kModBits); it != std::rend(kModBits); ++it)
        if (modkeys_ & *it) sink.push(vpc::KeyEvent{frontend::modifierKeyOf(*it), vpc::KeyAction::Release});
    modkeys_ = 0;
    latch_.releaseAll(sink);
}

void WindowInput::mouseAt(int x, int y, vpc::InputSink& sink) {
    // A pointer outside the text area counts as being on its nearest edge pixel.
    mouseX_ = std::clamp(x, 0, cols_ * cellWidth_ - 1);
    mouseY_ = std::clamp(y, 0, rows_ * cellHeight_ - 1);
    const int col = mouseX_ / cellWidth_, row = mouseY_ / cellHeight_;
    const int dot = std::min(mouseX_ % cellWidth_, kEventCellWidth - 1);
    const int line = (mouseY_ % cellHeight_) * kEventCellHeight / cellHeight_;
    const vpc::MouseEvent e{vpc::MouseEvent::Space::Cell, int16_t(col * kEventCellWidth + dot),
                            int16_t(row * kEventCellHeight + line), buttons_};
    // Moves that end on the same dot send nothing, while a button change at rest still does, as
    // the buttons are part of the event.
    if (lastMouse_ && *lastMouse_ == e) return;
    lastMouse_ = e;
    sink.push(e);
}

void WindowInput::wheel(int notches, vpc::InputSink& sink) {
    // A count of 0 also picks Down, but the loop then sends nothing.
    const vpc::Key k = notches > 0 ? vpc::Key::Up : vpc::Key::Down;
    for (int i = 0; i < std::abs(notches); ++i) {
        sink.push(vpc::KeyEvent{k, vpc::KeyAction::Press});
        sink.push(vpc::KeyEvent{k, vpc::KeyAction::Release});
    }
}

}  // namespace window
