#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

enum class Key : std::uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Escape,
    Enter,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    Count
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

/// This frame's input, written by a backend (SDL, a test script) before the
/// world steps and read by components during the frame. The primary pointer
/// is the mouse or the first finger. Per-frame flags (went down, went up,
/// keys that went down) are cleared when the frame ends.
class Input {
  public:
    // --- read side -------------------------------------------------------
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerUp() const { return pointerUp_; }
    Vector2 pointerPosition() const { return pointerPosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    bool GetKeyDown(Key key) const { return keysDown_[static_cast<size_t>(key)]; }
    /// Mouse wheel turned in this frame, in notches: positive away from the
    /// player (up), negative towards them.
    float scrollDelta() const { return scrollDelta_; }

    // --- backend side ----------------------------------------------------
    void PressPointer(Vector2 at) {
        pointerDown_ = true;
        pointerHeld_ = true;
        pointerPosition_ = at;
    }
    void MovePointer(Vector2 to) { pointerPosition_ = to; }
    void ReleasePointer(Vector2 at) {
        pointerUp_ = true;
        pointerHeld_ = false;
        pointerPosition_ = at;
    }
    /// This frame's touches, in the order the backend keeps its fingers.
    /// Copied into storage kept across
    /// frames, so a steady number of fingers allocates nothing.
    void SetTouches(const std::vector<Touch>& touches) {
        touches_.assign(touches.begin(), touches.end());
    }
    void PressKey(Key key) { keysDown_[static_cast<size_t>(key)] = true; }
    /// Adds `notches` of wheel turn to this frame's.
    void Scroll(float notches) { scrollDelta_ += notches; }

    /// Called by the world when the frame ends.
    void EndFrame() {
        pointerDown_ = false;
        pointerUp_ = false;
        keysDown_.fill(false);
        touches_.clear();
        scrollDelta_ = 0;
    }

  private:
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    Vector2 pointerPosition_;
    float scrollDelta_ = 0;
    std::vector<Touch> touches_;
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{};
};

}  // namespace engine
