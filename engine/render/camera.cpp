/*
 * Converts between world points and screen pixels for a perspective camera. Both directions pass
 * through view space and a -1 to 1 range across the screen, and share tanHalfViewHeight and
 * aspect, so they agree with each other. The screen size is read from the world on each call, so a
 * resize takes effect at once.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/scene/object.h"

namespace engine {

int Camera::pixelWidth() const {
    return world().screen().width;
}

int Camera::pixelHeight() const {
    return world().screen().height;
}

float Camera::aspect() const {
    const Screen& s = world().screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

float Camera::tanHalfViewHeight() const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    const int height = world().screen().height;
    if (fieldOfViewHeight <= 0 || height <= 0) return tanHalf;
    // With 60 degrees over 1000 pixels, a screen 2000 high doubles 0.577 to 1.155, which keeps the
    // scene's size in pixels.
    return tanHalf * static_cast<float>(height) / static_cast<float>(fieldOfViewHeight);
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Transform& t = transform();
    const Vector3 view = t.rotation().Inverse() * (worldPoint - t.position());
    const float tanHalf = tanHalfViewHeight();
    const float depth = view.z;
    const float ndcX = view.x / (depth * tanHalf * aspect());
    const float ndcY = view.y / (depth * tanHalf);
    const auto w = static_cast<float>(pixelWidth());
    const auto h = static_cast<float>(pixelHeight());
    // On a screen 800 wide, ndcX 0.5 gives 1.5 * 0.5 * 800 = 600.
    return {(ndcX + 1) * 0.5f * w, (ndcY + 1) * 0.5f * h, depth};
}

Vector3 Camera::ViewDirectionAtDepthOne(Vector2 screen) const {
    const auto w = static_cast<float>(pixelWidth());
    const auto h = static_cast<float>(pixelHeight());
    const float ndcX = w > 0 ? screen.x / w * 2 - 1 : 0;
    const float ndcY = h > 0 ? screen.y / h * 2 - 1 : 0;
    const float tanHalf = tanHalfViewHeight();
    return {ndcX * tanHalf * aspect(), ndcY * tanHalf, 1};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform& t = transform();
    // The direction has z = 1, so multiplying by the depth lands exactly at that depth.
    const Vector3 view = ViewDirectionAtDepthOne({screen.x, screen.y}) * screen.z;
    return t.position() + t.rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Transform& t = transform();
    const Vector3 view = ViewDirectionAtDepthOne(screen);
    // Scaled before normalising, so the origin lies on the near plane even off-centre.
    return {t.position() + t.rotation() * (view * nearClipPlane),
            (t.rotation() * view).Normalized()};
}

Camera* Camera::Main(World& world) {
    return world.FindComponentWhere<Camera>(
        [](const Camera& c) { return c.isActiveAndEnabled() && c.object().tag == kMainCameraTag; });
}

}  // namespace engine
