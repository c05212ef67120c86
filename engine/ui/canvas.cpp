#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/loop/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    const Object* parent = object().parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

namespace {

/// Moves the elements below `parent` so that each keeps its anchored
/// position while `parent`'s rectangle goes from `before` to `after` (sizes;
/// the rectangle sits at -pivot * size around the parent's origin). Sizes
/// of the elements follow from their anchors, so each subtree is redone with
/// its own before and after.
void KeepAnchoredPositions(const Object& parent, Vector2 pivot, Vector2 before, Vector2 after) {
    for (const auto& child : parent.children()) {
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;  // its own subtree is laid out without this parent
        const float fx = rt->anchorMin.x + (rt->anchorMax.x - rt->anchorMin.x) * rt->pivot.x;
        const float fy = rt->anchorMin.y + (rt->anchorMax.y - rt->anchorMin.y) * rt->pivot.y;
        const auto reference = [&](Vector2 size) {
            return Vector2{size.x * (fx - pivot.x), size.y * (fy - pivot.y)};
        };
        const Vector2 shift = reference(after) - reference(before);
        Transform& t = rt->transform();
        const Vector3 local = t.localPosition();
        t.SetLocalPosition({local.x + shift.x, local.y + shift.y, local.z});
        const Vector2 span = rt->anchorMax - rt->anchorMin;
        const auto sizeIn = [&](Vector2 outer) {
            return Vector2{rt->sizeDelta.x + outer.x * span.x, rt->sizeDelta.y + outer.y * span.y};
        };
        KeepAnchoredPositions(*child, rt->pivot, sizeIn(before), sizeIn(after));
    }
}

}  // namespace

void Canvas::FitToScreen() {
    if (!isRootCanvas()) return;
    const RectTransform* rt = object().GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    const Screen& s = world().screen();
    float left = 0, bottom = 0;
    float width = static_cast<float>(s.width), height = static_cast<float>(s.height);
    if (fitSafeArea) {
        left = static_cast<float>(s.safeLeft);
        bottom = static_cast<float>(s.safeBottom);
        width = static_cast<float>(std::max(0, s.width - s.safeLeft - s.safeRight));
        height = static_cast<float>(std::max(0, s.height - s.safeTop - s.safeBottom));
    }
    Transform& t = transform();
    const float z = t.position().z;
    t.SetPosition({left + pivot.x * width, bottom + pivot.y * height, z});
    t.SetRotation(Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
    if (laidOut_ && (width != laidOutWidth_ || height != laidOutHeight_))
        KeepAnchoredPositions(object(), pivot, {laidOutWidth_, laidOutHeight_}, {width, height});
    laidOut_ = true;
    laidOutWidth_ = width;
    laidOutHeight_ = height;
}

Canvas& AddScreenCanvas(Object& object) {
    if (!object.GetComponent<RectTransform>()) object.AddComponent<RectTransform>();
    return *object.AddComponent<Canvas>();
}

}  // namespace engine
