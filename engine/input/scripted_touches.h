#pragma once
#include <cstddef>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace engine {

/// Fingers put down, moved and lifted by a script (tests, the headless
/// player) and handed to Input frame by frame, the way a touch screen
/// reports them: Began in the first frame a finger is seen, Moved or
/// Stationary while it stays down, Ended (or Canceled) once in the frame after
/// it was lifted. A new finger takes the lowest free touch id.
///
/// The first finger put down while no other is down is the primary pointer
/// as well: its down, moves and lift press, move and release Input's
/// pointer, so one-finger code sees a finger as it sees the mouse. As on a
/// phone the primary is the first of the fingers now down: when it is lifted
/// while others stay, the pointer passes to the earliest of them (it moves
/// there; no release and no new press), so the finger left after a pinch
/// goes on panning.
class ScriptedTouches {
  public:
    /// Puts a finger down at `at`; returns its touch id.
    int Down(Vector2 at);
    /// Moves a finger that is down; an unknown or lifted id is ignored.
    void Move(int touchId, Vector2 to);
    /// Lifts a finger (cancelled: the platform took it away).
    void Up(int touchId, bool cancelled = false);

    /// Fingers down (not yet lifted).
    std::size_t downCount() const;
    /// Where a finger is; the zero vector for an unknown id.
    Vector2 PositionOf(int touchId) const;

    /// Hands this frame's touches and the primary pointer's changes to
    /// `input`. Call once per frame, before World::Step. Allocates nothing
    /// once the finger lists have grown to the most fingers used.
    void Apply(Input& input);

  private:
    struct Finger {
        int touchId = 0;
        Vector2 position;
        Vector2 reported;
        bool began = false;
        bool lifted = false;
        bool cancelled = false;
        bool endReported = false;
    };
    Finger* Live(int touchId);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;  // reused every frame
    int primary_ = -1;            // touch id driving the pointer, -1 none
    bool pressPending_ = false;
    bool releasePending_ = false;
};

}  // namespace engine
