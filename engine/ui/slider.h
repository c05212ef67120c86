#pragma once
#include <cstdint>

#include "engine/events/event.h"
#include "engine/scene/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace engine {

class RectTransform;

/// A value between minValue and maxValue set by code or by the pointer:
/// pressing or dragging on the slider's rectangle sets the value for where
/// the pointer is along it (left = min for LeftToRight).
///
/// The value is always clamped to the range and, with wholeNumbers, rounded
/// to an integer (halves to even). onValueChanged is raised with the new
/// value only when the stored value really changes, also when a change of
/// range or of wholeNumbers moves it.
class Slider : public Selectable, public UIPointerDownHandler, public UIDragHandler {
  public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    /// Optional visuals kept in step with the value: the fill stretches from
    /// the start to the value (its anchorMax along the axis), the handle sits
    /// at the value (both anchors along the axis).
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

  protected:
    void OnEnable() override { UpdateVisuals(); }

  private:
    bool IsHorizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    /// The maximum is at the left or at the bottom.
    bool IsReversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromScreenPoint(Vector2 screenPoint);
    void UpdateVisuals();

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
