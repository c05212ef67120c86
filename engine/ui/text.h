#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

/// Space kept free inside a label's rectangle, in the order the game hands
/// them over as a 4-vector (x, y, z, w): left, top, right, bottom.
struct TextMargins {
    float left = 0, top = 0, right = 0, bottom = 0;

    constexpr bool operator==(const TextMargins&) const = default;
};

/// A text label drawn inside its RectTransform.
class Text : public Graphic {
  public:
    enum class Alignment : std::uint8_t { Left, Center, Right };

    std::string text;
    float fontSize = 36;
    TextMargins margins;
    Alignment alignment = Alignment::Center;
};

}  // namespace engine
