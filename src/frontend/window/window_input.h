// Turns the window's input events into the PC's.
//
// Keys arrive as presses, repeats and releases of physical keys: they
// pass to the PC as they are, so both Shift keys, left and right Ctrl and
// Alt, a lone tap of Alt and every release reach the BIOS as on a PC.
// Num Lock and Caps Lock follow the host keyboard's own lock state, given
// to the PC as a state whenever it differs.  The character a key types
// comes from the host's layout (the text event that follows the key
// press): where it is not what the PC's US layout gives for that key (a
// 'z' on the Y key, an 'é', an AltGr character), the character is typed
// instead, with the held modifiers let go around it; characters code page
// 437 lacks are dropped.  Keypad keys always pass as keys, since the PC
// makes their characters from its own Num Lock.
//
// Alt-Enter (either Alt, the main Enter, without Ctrl or Shift) toggles
// full screen and does not reach the PC.  When the window loses the focus
// every key still down is released, so nothing stays stuck.
//
// The pointer is reported in cell space with the pixel within the cell:
// on 9-dot cells the ninth dot counts as the eighth, so that a pointer the
// program draws into a glyph's eight dots sits under the host's pointer.
// Each notch of the mouse wheel is a press and release of Up or Down.
#pragma once

#include <SDL_events.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

#include "frontend/common/modifier_latch.h"
#include "platform/frontend_interface.h"

namespace window {

class WindowInput {
public:
    // The screen in pixels, for mouse positions.
    void setGeometry(int cols, int rows, int cellWidth, int cellHeight);

    // Handles `event`; `next` is the event after it, if one is waiting.
    // Returns true when `next` was taken too (a key's text).
    bool take(const SDL_Event& event, const SDL_Event* next, vpc::InputSink& sink);

    // The host's lock state (SDL modifier bits), given to the PC on a change.
    void syncLocks(uint16_t sdlMods, vpc::InputSink& sink);
    // The window lost the focus: every key down is released.
    void releaseAll(vpc::InputSink& sink);

    // True once after Alt-Enter.
    bool takeFullScreenToggle() {
        const bool t = toggle_;
        toggle_ = false;
        return t;
    }

private:
    void key(const SDL_KeyboardEvent& e, const SDL_TextInputEvent* text, vpc::InputSink& sink);
    void mouseAt(int x, int y, vpc::InputSink& sink);
    void wheel(int notches, vpc::InputSink& sink);
    bool textMatchesKey(std::string_view utf8, vpc::Key key) const;
    // Types `utf8` as characters, with the held modifiers let go around it.
    void typeMasked(std::string_view utf8, vpc::InputSink& sink);
    void pushKey(vpc::Key key, vpc::KeyAction action, vpc::InputSink& sink);

    int cols_ = 80, rows_ = 25, cellWidth_ = 9, cellHeight_ = 16;
    std::bitset<0x200> down_;         // PC keys pressed and not yet released
    std::bitset<0x200> swallowed_;    // keys whose press did not reach the PC (Alt-Enter)
    uint8_t modkeys_ = 0;             // frontend::modkey bits held
    std::optional<vpc::LockEvent> locks_;
    frontend::ModifierLatch latch_;   // modifiers pressed to type a character
    uint8_t buttons_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
    std::optional<vpc::MouseEvent> lastMouse_;
    bool toggle_ = false;
};

}  // namespace window
