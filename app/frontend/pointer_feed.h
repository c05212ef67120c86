#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "engine/math/vector.h"

namespace frontend {

/// Turns the window's pointer and finger events into the engine's per-frame
/// input. Positions are game screen pixels (see ScreenViewport). No SDL here,
/// so the rules are tested headless.
///
/// The primary pointer is whichever of the mouse's left button and the
/// fingers pressed first while nothing was held; the other sources are
/// ignored for it until that press ends. A finger's press passes on as on a
/// phone: lifting the primary finger while others are down makes the
/// earliest of them the primary (the pointer moves to it, with no release
/// and no new press), so the finger left after a pinch goes on panning. Its events are queued and
/// handed over at most one press or release per frame: a quick click that goes down and up between
/// two frames still shows a frame in which the pointer is held, and its release lands where it
/// really was. Moves are handed over as they come, up to the next press or release that has to
/// wait.
///
/// Every finger is also reported as a touch: Began in the first frame it is
/// seen (even when it was lifted again before that frame), Moved or
/// Stationary while down, Ended or Canceled once in the frame after it was
/// lifted. Touch ids are small numbers, the lowest free one for each new
/// finger.
///
/// Presses that begin outside the screen (in the bars beside it) are
/// ignored, along with the rest of that press.
class PointerFeed {
  public:
    /// The window system's id of a finger.
    using FingerId = std::int64_t;

    explicit PointerFeed(engine::Screen screen = {}) : screen_(screen) {}
    /// The screen whose area presses must begin in.
    void SetScreen(engine::Screen screen) { screen_ = screen; }

    void MouseDown(engine::Vector2 at);
    void MouseMove(engine::Vector2 to);
    void MouseUp(engine::Vector2 at);

    void FingerDown(FingerId id, engine::Vector2 at);
    void FingerMove(FingerId id, engine::Vector2 to);
    void FingerUp(FingerId id, engine::Vector2 at, bool cancelled = false);
    /// The mouse wheel turned by `notches` (positive away from the player).
    void Wheel(float notches) { wheel_ += notches; }

    /// Ends the pointer's press and cancels every finger where they are: the
    /// window lost the focus mid-press and may never hear the release.
    void CancelAll();

    /// Writes one frame of input into `input`. Call once per frame, before
    /// World::Step; the world clears the per-frame flags when the frame ends.
    void Apply(engine::Input& input);

    /// Pointer events still waiting for a later frame.
    std::size_t pendingPointerEvents() const { return queue_.size(); }
    /// Whether the primary pointer is held (as queued, not as handed over).
    bool pointerHeld() const { return owner_ != Owner::None; }

  private:
    enum class Owner : std::uint8_t { None, Mouse, Finger };
    enum class Kind : std::uint8_t { Down, Move, Up };
    struct PointerEvent {
        Kind kind;
        engine::Vector2 at;
    };
    struct Finger {
        FingerId id = 0;
        int touchId = 0;
        engine::Vector2 position;
        engine::Vector2 reported;  // position handed over last frame
        bool began = false;        // Began has been handed over
        bool ended = false;
        bool cancelled = false;
        bool endReported = false;  // its last frame has been handed over
    };

    bool OnScreen(engine::Vector2 p) const;
    Finger* LiveFinger(FingerId id);
    int FreeTouchId() const;

    engine::Screen screen_;
    Owner owner_ = Owner::None;
    FingerId ownerFinger_ = 0;
    engine::Vector2 lastPointer_;
    std::vector<PointerEvent> queue_;
    std::vector<Finger> fingers_;
    std::vector<engine::Touch> touches_;  // reused every frame
    float wheel_ = 0;
};

}  // namespace frontend
