#pragma once
#include <array>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

/// A rectangle in the local space of its RectTransform: (x, y) is the lower
/// left corner measured from the pivot, so x = -pivot.x * width.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inclusive at the lower left edges, exclusive at the upper right ones,
    /// so neighbouring rectangles never both contain a point.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

/// The layout rectangle of a UI element, placed relative to the rectangle of
/// the nearest parent object that also has a RectTransform.
///
/// Anchors are fractions of the parent's rectangle (0,0 lower left, 1,1 upper
/// right); the element's size is the stretch between its anchors plus
/// `sizeDelta`. An element whose parent has no RectTransform is a root: its
/// rectangle is just `sizeDelta`, except on a root Canvas, whose rectangle
/// is the screen (or its safe area, see Canvas::fitSafeArea).
///
/// The position lives in the object's Transform (its local position is the
/// pivot in the parent's local space); `anchoredPosition` is that position
/// seen from the anchors, so the two never disagree. Changing anchors keeps
/// the object where it is and changes what `anchoredPosition` reads.
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    /// The rectangle as laid out now; reads the parent chain on every call.
    Rect rect() const;

    /// The pivot's offset from the anchors' reference point (the point of the
    /// anchor rectangle at this element's pivot fraction).
    Vector2 anchoredPosition() const;
    /// Moves the transform so that anchoredPosition() reads `position`; the
    /// local z is kept.
    void SetAnchoredPosition(Vector2 position);

    /// The RectTransform of the parent object, or nullptr for a root.
    RectTransform* parentRect() const;

    /// The rectangle's corners in world space: lower left, upper left, upper
    /// right, lower right. On a screen-space canvas x and y are pixels.
    std::array<Vector3, 4> worldCorners() const;
    /// The screen pixels the element covers: the bounds of the world
    /// corners' x and y (exact while the element is not rotated).
    Rect screenRect() const;
    /// Whether the screen point lies on the element: the line through it
    /// along +z meets the element's plane inside rect(). Handles rotation and
    /// scale; an element seen edge on contains nothing.
    bool ContainsScreenPoint(Vector2 screenPoint) const;

  private:
    /// Where anchoredPosition (0, 0) lies in the parent's local space.
    Vector2 AnchorReference() const;
};

}  // namespace engine
