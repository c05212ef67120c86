#pragma once
#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

/// A coloured rectangle, optionally showing a sprite, optionally filled only
/// in part (score bars, timers). Switch it on and off with SetEnabled.
class Image : public Graphic {
  public:
    enum class Type : std::uint8_t { Simple, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

    TextureRef sprite;  ///< null: a plain coloured rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// The filled fraction, 0..1, used when type is Filled. A public field so
    /// tweens can drive it; readers clamp with fill().
    float fillAmount = 1;

    /// fillAmount clamped to [0, 1].
    float fill() const { return Clamp01(fillAmount); }
};

}  // namespace engine
