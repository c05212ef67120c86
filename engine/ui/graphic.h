#pragma once
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;
class RectTransform;

/// Something a canvas draws over its object's RectTransform: the base of
/// Image and Text. It is drawn, and can be hit by UI ray casts, while it is
/// enabled, its object is active and it sits under a Canvas; UI ray casts
/// also need `raycastTarget`. `color` is a public field so colour tweens can
/// drive it.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// The object's RectTransform, or nullptr (then nothing is drawn or hit).
    RectTransform* rectTransform() const;
    /// The nearest Canvas on the object or its ancestors, or nullptr.
    Canvas* canvas() const;
};

}  // namespace engine
