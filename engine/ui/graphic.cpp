/*
 * Looks up a graphic's rectangle and canvas through its object on every call, keeping no pointer
 * to either.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return object().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return object().GetComponentInParent<Canvas>();
}

}  // namespace engine
