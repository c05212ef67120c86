/*
 * Turns SDL key codes into engine keys without keeping any state: letters and main-row digits are
 * computed from their distance to the first of their range, and the remaining keys go through a
 * switch.
 */
#include "app/window/key_map.h"

namespace app_window {

std::optional<engine::Key> KeyFromSdl(SDL_Keycode key) {
    using engine::Key;
    // Relies on Key listing A to Z and Digit0 to Digit9 consecutively: SDLK_c is 2 past SDLK_a, so
    // it gives the key 2 past Key::A.
    const auto offset = [](Key first, SDL_Keycode delta) {
        return static_cast<Key>(static_cast<int>(first) + static_cast<int>(delta));
    };
    if (key >= SDLK_a && key <= SDLK_z) return offset(Key::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return offset(Key::Digit0, key - SDLK_0);
    switch (key) {
        // Keypad digits are listed singly because SDL numbers keypad 0 after keypad 9, so an
        // offset from SDLK_KP_0 would go wrong.
        case SDLK_KP_0:
            return Key::Digit0;
        case SDLK_KP_1:
            return Key::Digit1;
        case SDLK_KP_2:
            return Key::Digit2;
        case SDLK_KP_3:
            return Key::Digit3;
        case SDLK_KP_4:
            return Key::Digit4;
        case SDLK_KP_5:
            return Key::Digit5;
        case SDLK_KP_6:
            return Key::Digit6;
        case SDLK_KP_7:
            return Key::Digit7;
        case SDLK_KP_8:
            return Key::Digit8;
        case SDLK_KP_9:
            return Key::Digit9;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace app_window
