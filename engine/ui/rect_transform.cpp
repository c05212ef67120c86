#include "engine/ui/rect_transform.h"

#include "engine/scene/object.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Object* p = object().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (const RectTransform* parent = parentRect()) {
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

}  // namespace engine
