#pragma once
#include "engine/loop/world.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace scenes {

/// Where a UI element goes on a landscape screen (wider than tall), beside
/// the portrait place it was laid out at. On every change of the screen's
/// orientation (and when the element shows) it puts the element at the one
/// that fits: anchor, offset and size as the screens' builders give them.
/// Between changes it leaves the element alone, so a canvas that grows or
/// shrinks keeps it at its anchor as usual.
class LandscapePlace : public engine::Component {
  public:
    struct Place {
        engine::Vector2 anchor;
        engine::Vector2 offset;
        engine::Vector2 size;
    };
    // Set by the scene assembly.
    Place portrait;
    Place landscape;

    /// Whether `screen` shows the landscape arrangement.
    static bool IsLandscape(const engine::Screen& screen) { return screen.width > screen.height; }

  protected:
    void OnEnable() override { Follow(); }
    void OnUpdate() override { Follow(); }

  private:
    void Follow();

    bool _placed = false;
    bool _placedLandscape = false;
};

}  // namespace scenes
