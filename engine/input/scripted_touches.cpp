#include "engine/input/scripted_touches.h"

#include <algorithm>

namespace engine {

ScriptedTouches::Finger* ScriptedTouches::Live(int touchId) {
    for (Finger& f : fingers_)
        if (f.touchId == touchId && !f.lifted) return &f;
    return nullptr;
}

int ScriptedTouches::Down(Vector2 at) {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.touchId == id; }))
        ++id;
    Finger f;
    f.touchId = id;
    f.position = at;
    f.reported = at;
    fingers_.push_back(f);
    if (primary_ < 0 && downCount() == 1) {
        primary_ = id;
        pressPending_ = true;
    }
    return id;
}

void ScriptedTouches::Move(int touchId, Vector2 to) {
    if (Finger* f = Live(touchId)) f->position = to;
}

void ScriptedTouches::Up(int touchId, bool cancelled) {
    Finger* f = Live(touchId);
    if (!f) return;
    f->lifted = true;
    f->cancelled = cancelled;
    if (touchId != primary_) return;
    for (const Finger& other : fingers_)
        if (!other.lifted) {
            primary_ = other.touchId;
            return;
        }
    releasePending_ = true;
}

std::size_t ScriptedTouches::downCount() const {
    return static_cast<std::size_t>(
        std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.lifted; }));
}

Vector2 ScriptedTouches::PositionOf(int touchId) const {
    for (const Finger& f : fingers_)
        if (f.touchId == touchId) return f.position;
    return {};
}

void ScriptedTouches::Apply(Input& input) {
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.touchId;
        t.position = f.position;
        if (!f.began) {
            // A finger put down and lifted before its first frame still
            // shows its Began; its end follows in the next frame.
            t.phase = TouchPhase::Began;
            f.began = true;
        } else {
            t.deltaPosition = f.position - f.reported;
            if (f.lifted) {
                t.phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
                f.endReported = true;
            } else
                t.phase = f.position == f.reported ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.reported = f.position;
        touches_.push_back(t);
    }
    // The pointer: a press waits for its own frame, the release for the next.
    if (primary_ >= 0) {
        const Vector2 at = PositionOf(primary_);
        if (pressPending_) {
            input.PressPointer(at);
            pressPending_ = false;
        } else if (releasePending_) {
            input.ReleasePointer(at);
            releasePending_ = false;
            primary_ = -1;
        } else {
            input.MovePointer(at);
        }
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });
    if (!touches_.empty()) input.SetTouches(touches_);
}

}  // namespace engine
