#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

float RoundHalfToEven(float v) {
    const float r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5f) return 2.0f * std::round(v * 0.5f);
    return r;
}

}  // namespace

float Slider::Constrain(float v) const {
    float c = Clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) c = RoundHalfToEven(c);
    return c;
}

void Slider::Set(float v, bool notify) {
    const float next = Constrain(v);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(LerpUnclamped(min_, max_, Clamp01(t)));
}

void Slider::SetFromScreenPoint(Vector2 screenPoint) {
    const RectTransform* rt = object().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->rect();
    const Vector3 local =
        transform().InverseTransformPoint({screenPoint.x, screenPoint.y, transform().position().z});
    const bool horizontal = IsHorizontal();
    const float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    const float t = (horizontal ? local.x - r.x : local.y - r.y) / length;
    SetNormalizedValue(IsReversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    if (IsInteractable()) SetFromScreenPoint(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetFromScreenPoint(event.position);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = IsHorizontal();
    const bool reversed = IsReversed();
    // Anchors move, the element keeps its offset from them (anchoredPosition).
    auto place = [horizontal](RectTransform& rt, float lo, float hi) {
        const Vector2 offset = rt.anchoredPosition();
        (horizontal ? rt.anchorMin.x : rt.anchorMin.y) = lo;
        (horizontal ? rt.anchorMax.x : rt.anchorMax.y) = hi;
        rt.SetAnchoredPosition(offset);
    };
    if (RectTransform* fill = fillRect.Get()) place(*fill, reversed ? 1 - t : 0, reversed ? 1 : t);
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1 - t : t;
        place(*handle, at, at);
    }
}

}  // namespace engine
