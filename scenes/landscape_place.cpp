#include "scenes/landscape_place.h"

#include <utility>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace scenes {
namespace {

using Anchored = std::vector<std::pair<engine::RectTransform*, engine::Vector2>>;

/// The anchored positions below `parent`, parents before their children.
void Collect(const engine::Object& parent, Anchored& out) {
    for (const auto& child : parent.children()) {
        if (auto* rect = child->GetComponent<engine::RectTransform>())
            out.emplace_back(rect, rect->anchoredPosition());
        Collect(*child, out);
    }
}

}  // namespace

void LandscapePlace::Follow() {
    const bool wide = IsLandscape(world().screen());
    if (_placed && wide == _placedLandscape) return;
    auto* rect = object().GetComponent<engine::RectTransform>();
    if (!rect) return;
    _placed = true;
    _placedLandscape = wide;
    const Place& place = wide ? landscape : portrait;
    // The parts below keep their places from the element's edges as its
    // size changes (as they do in a canvas that changes size).
    Anchored below;
    Collect(object(), below);
    rect->anchorMin = place.anchor;
    rect->anchorMax = place.anchor;
    rect->sizeDelta = place.size;
    rect->SetAnchoredPosition(place.offset);
    for (const auto& [child, position] : below) child->SetAnchoredPosition(position);
}

}  // namespace scenes
