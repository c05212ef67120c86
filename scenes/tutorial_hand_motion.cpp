#include "scenes/tutorial_hand_motion.h"

#include <iterator>

#include "engine/loop/world.h"
#include "engine/scene/transform.h"
#include "game/settings/motion_preference.h"

namespace scenes {
namespace {

/// (seconds since shown, offset in amplitudes); eased between keys, still
/// after the last one.
struct Key {
    float time;
    float offset;
};
constexpr Key kPath[] = {{0.0f, 0}, {0.9f, -1}, {1.9f, -1}, {3.2f, 1}, {3.9f, 1}, {5.0f, 0}};

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

float OffsetAt(float time) {
    if (time <= kPath[0].time) return kPath[0].offset;
    for (std::size_t i = 1; i < std::size(kPath); ++i) {
        const Key& from = kPath[i - 1];
        const Key& to = kPath[i];
        if (time < to.time)
            return from.offset +
                   (to.offset - from.offset) * Smooth((time - from.time) / (to.time - from.time));
    }
    return kPath[std::size(kPath) - 1].offset;
}

}  // namespace

void TutorialHandMotion::OnCreate() {
    _restX = transform().localPosition().x;
}

void TutorialHandMotion::OnEnable() {
    _elapsed = 0;
    Apply();
}

void TutorialHandMotion::OnUpdate() {
    _elapsed += world().time().deltaTime;
    Apply();
}

void TutorialHandMotion::Apply() {
    engine::Transform& t = transform();
    engine::Vector3 p = t.localPosition();
    // With reduced motion the hand stays where its sweep ends, so the card
    // that follows it stays put; the arrows still tell the way.
    p.x = MotionPreference::Reduced() ? _restX : _restX + amplitude * OffsetAt(_elapsed);
    t.SetLocalPosition(p);
}

}  // namespace scenes
