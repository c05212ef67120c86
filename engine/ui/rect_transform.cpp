#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Object* p = object().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (const Canvas* canvas = object().GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        const Screen& s = world().screen();
        size = {static_cast<float>(s.width), static_cast<float>(s.height)};
        if (canvas->fitSafeArea)
            size = {static_cast<float>(std::max(0, s.width - s.safeLeft - s.safeRight)),
                    static_cast<float>(std::max(0, s.height - s.safeTop - s.safeBottom))};
    } else if (const RectTransform* parent = parentRect()) {
        const Rect outer = parent->rect();
        size.x += outer.width * (anchorMax.x - anchorMin.x);
        size.y += outer.height * (anchorMax.y - anchorMin.y);
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return {};
    const Rect outer = parent->rect();
    const float fx = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float fy = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {outer.x + outer.width * fx, outer.y + outer.height * fy};
}

Vector2 RectTransform::anchoredPosition() const {
    return Vector2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 local = AnchorReference() + position;
    const float z = transform().localPosition().z;
    transform().SetLocalPosition({local.x, local.y, z});
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::screenRect() const {
    const auto corners = worldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const Transform& t = transform();
    const Vector3 normal = t.rotation() * Vector3::Forward();
    if (std::fabs(normal.z) < 1e-6f) return false;
    // Where the line (x, y, s) meets the plane through the pivot.
    const Vector3 onLine{screenPoint.x, screenPoint.y, 0};
    const float s = Dot(t.position() - onLine, normal) / normal.z;
    const Vector3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, s});
    return rect().Contains({local.x, local.y});
}

}  // namespace engine
