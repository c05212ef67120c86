#include "scenes/screen_pin.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "scenes/landscape_place.h"

namespace scenes {

engine::Vector3 ScreenPin::PlaceFor(const engine::Screen& screen) const {
    const auto width = static_cast<float>(std::max(1, screen.width));
    const auto height = static_cast<float>(std::max(1, screen.height));
    const Point& at = landscape && LandscapePlace::IsLandscape(screen) ? *landscape : point;
    const engine::Screen frame =
        at.withinSafeArea ? screen : engine::Screen{.width = screen.width, .height = screen.height};
    const auto safeWidth = static_cast<float>(frame.width - frame.safeLeft - frame.safeRight);
    const auto safeHeight = static_cast<float>(frame.height - frame.safeTop - frame.safeBottom);
    const float x = static_cast<float>(frame.safeLeft) + at.anchor.x * safeWidth + at.offset.x;
    const float y = static_cast<float>(frame.safeBottom) + at.anchor.y * safeHeight + at.offset.y;
    // The camera's own projection (Camera::ScreenToWorldPoint), from its
    // resting pose rather than wherever it sways to now.
    const float tanHalf = camera ? camera->tanHalfViewHeight() : 1.0f;
    const engine::Vector3 view{(x / width * 2 - 1) * tanHalf * width / height,
                               (y / height * 2 - 1) * tanHalf, 1};
    return viewPosition + viewRotation * (view * depth);
}

void ScreenPin::Follow() {
    const engine::Screen& screen = world().screen();
    if (placed_ && screen == placedFor_) return;
    placed_ = true;
    placedFor_ = screen;
    transform().SetPosition(PlaceFor(screen));
}

}  // namespace scenes
