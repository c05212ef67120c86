#include "engine/ui/canvas.h"

#include "engine/loop/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    const Object* parent = object().parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

void Canvas::FitToScreen() {
    if (!isRootCanvas()) return;
    const RectTransform* rt = object().GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    const Screen& s = world().screen();
    Transform& t = transform();
    const float z = t.position().z;
    t.SetPosition(
        {pivot.x * static_cast<float>(s.width), pivot.y * static_cast<float>(s.height), z});
    t.SetRotation(Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
}

Canvas& AddScreenCanvas(Object& object) {
    if (!object.GetComponent<RectTransform>()) object.AddComponent<RectTransform>();
    return *object.AddComponent<Canvas>();
}

}  // namespace engine
