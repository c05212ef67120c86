/*
 * Merges mouse and finger events into one queue for the primary pointer and a list of touches,
 * which Apply hands over a frame at a time. The event methods change owner_ at once, while the
 * queue may lag some frames behind it. A lifted finger stays in fingers_ until Apply has reported
 * its end, so events find their finger through LiveFinger, which skips ended ones. lastPointer_
 * follows the newest queued position and gives CancelAll a place to release.
 */
#include "app/frontend/pointer_feed.h"

#include <algorithm>

namespace frontend {

bool PointerFeed::OnScreen(engine::Vector2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(screen_.width) &&
           p.y < static_cast<float>(screen_.height);
}

void PointerFeed::MouseDown(engine::Vector2 at) {
    // A press that is refused leaves the owner unchanged, so MouseUp ignores its release as well.
    if (owner_ != Owner::None || !OnScreen(at)) return;
    owner_ = Owner::Mouse;
    queue_.push_back({Kind::Down, at});
    lastPointer_ = at;
}

void PointerFeed::MouseMove(engine::Vector2 to) {
    // A hovering mouse moves the pointer too, so the position is fresh when
    // the next press comes; a finger's press keeps it to itself.
    if (owner_ == Owner::Finger) return;
    queue_.push_back({Kind::Move, to});
    lastPointer_ = to;
}

void PointerFeed::MouseUp(engine::Vector2 at) {
    // The position is not checked here: a drag that leaves the screen must still end its press.
    if (owner_ != Owner::Mouse) return;
    owner_ = Owner::None;
    queue_.push_back({Kind::Up, at});
    lastPointer_ = at;
}

PointerFeed::Finger* PointerFeed::LiveFinger(FingerId id) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.ended) return &f;
    return nullptr;
}

int PointerFeed::FreeTouchId() const {
    for (int candidate = 0;; ++candidate) {
        // Ended fingers that are still listed keep their number, so a new finger cannot take an id
        // whose end is yet to be reported. With 0 and 2 in use, the result is 1.
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [&](const Finger& f) { return f.touchId == candidate; });
        if (!used) return candidate;
    }
}

void PointerFeed::FingerDown(FingerId id, engine::Vector2 at) {
    if (LiveFinger(id)) {  // a lost release: carry on with the same finger
        FingerMove(id, at);
        return;
    }
    // A finger that lands outside is never stored, so its later moves and its release find nothing
    // and are dropped.
    if (!OnScreen(at)) return;
    Finger f;
    f.id = id;
    f.touchId = FreeTouchId();
    f.position = at;
    f.reported = at;
    fingers_.push_back(f);
    if (owner_ == Owner::None) {
        owner_ = Owner::Finger;
        ownerFinger_ = id;
        queue_.push_back({Kind::Down, at});
        lastPointer_ = at;
    }
}

void PointerFeed::FingerMove(FingerId id, engine::Vector2 to) {
    Finger* f = LiveFinger(id);
    if (!f) return;
    // Several moves within a frame leave just the last position for the touch, while the pointer
    // queue keeps each of them.
    f->position = to;
    if (owner_ == Owner::Finger && ownerFinger_ == id) {
        queue_.push_back({Kind::Move, to});
        lastPointer_ = to;
    }
}

void PointerFeed::FingerUp(FingerId id, engine::Vector2 at, bool cancelled) {
    Finger* f = LiveFinger(id);
    if (!f) return;
    f->position = at;
    f->ended = true;
    f->cancelled = cancelled;
    if (owner_ == Owner::Finger && ownerFinger_ == id) {
        // Fingers are appended as they press and removal keeps their order, so the first live one
        // is the earliest. The lifted finger is already marked ended and cannot pick itself.
        for (const Finger& other : fingers_)
            if (!other.ended) {
                ownerFinger_ = other.id;
                queue_.push_back({Kind::Move, other.position});
                lastPointer_ = other.position;
                return;
            }
        owner_ = Owner::None;
        queue_.push_back({Kind::Up, at});
        lastPointer_ = at;
    }
}

void PointerFeed::CancelAll() {
    // Unlike FingerUp, this releases without passing the press to another finger. A press still
    // waiting in the queue is handed over before this release.
    if (owner_ != Owner::None) {
        owner_ = Owner::None;
        queue_.push_back({Kind::Up, lastPointer_});
    }
    for (Finger& f : fingers_)
        if (!f.ended) {
            f.ended = true;
            f.cancelled = true;
        }
}

void PointerFeed::Apply(engine::Input& input) {
    std::size_t used = 0;
    bool transition = false;
    for (; used < queue_.size(); ++used) {
        const PointerEvent& e = queue_[used];
        if (e.kind == Kind::Move) {
            input.MovePointer(e.at);
            continue;
        }
        // Stops before counting this event, so it stays queued. Down, Move, Up, Down takes three
        // frames: Down and Move, then Up, then Down.
        if (transition) break;  // the next press or release waits a frame
        transition = true;
        if (e.kind == Kind::Down)
            input.PressPointer(e.at);
        else
            input.ReleasePointer(e.at);
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));

    touches_.clear();
    for (Finger& f : fingers_) {
        engine::Touch t;
        t.fingerId = f.touchId;
        t.position = f.position;
        // This branch ignores `ended`, so a finger tapped between two frames shows Began now and
        // survives the clean-up below to report its end next frame.
        if (!f.began) {
            t.phase = engine::TouchPhase::Began;
            f.began = true;
        } else {
            // Measured from the position last handed over: from (100, 200) to (130, 180) the delta
            // is (30, -20).
            t.deltaPosition = f.position - f.reported;
            if (f.ended) {
                t.phase = f.cancelled ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended;
                f.endReported = true;
            } else
                t.phase = f.position == f.reported ? engine::TouchPhase::Stationary
                                                   : engine::TouchPhase::Moved;
        }
        f.reported = f.position;
        touches_.push_back(t);
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });
    if (!touches_.empty()) input.SetTouches(touches_);
    // Notches add up between frames, so one forward and one back cancel out and nothing is sent.
    if (wheel_ != 0) input.Scroll(wheel_);
    wheel_ = 0;
}

}  // namespace frontend
