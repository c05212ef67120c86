#include "app/window/label_bounds.h"

#include <algorithm>

namespace app_window {

std::string BoundedLabelText(std::string_view text) {
    if (text.size() <= kMaxLabelBytes) return std::string(text);
    std::size_t cut = kMaxLabelBytes - 3;  // room for the three bytes of "…"
    // Back off continuation bytes (10xxxxxx) so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "\u2026";
}

int BoundedLabelPixelSize(int pixelSize) {
    return std::clamp(pixelSize, 1, kMaxLabelPixelSize);
}

}  // namespace app_window
