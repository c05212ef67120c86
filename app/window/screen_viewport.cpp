#include "app/window/screen_viewport.h"

#include <algorithm>
#include <cmath>

namespace app_window {

ScreenViewport ScreenViewport::Fit(engine::Screen screen, int drawableWidth, int drawableHeight) {
    ScreenViewport v;
    v.screenWidth = screen.width;
    v.screenHeight = screen.height;
    if (screen.width <= 0 || screen.height <= 0 || drawableWidth <= 0 || drawableHeight <= 0)
        return v;
    const auto sw = static_cast<float>(screen.width);
    const auto sh = static_cast<float>(screen.height);
    const auto dw = static_cast<float>(drawableWidth);
    const auto dh = static_cast<float>(drawableHeight);
    v.scale = std::min(dw / sw, dh / sh);
    v.offsetX = (dw - sw * v.scale) * 0.5f;
    v.offsetY = (dh - sh * v.scale) * 0.5f;
    return v;
}

engine::Vector2 ScreenViewport::ToScreen(engine::Vector2 drawable) const {
    return {(drawable.x - offsetX) / scale,
            static_cast<float>(screenHeight) - (drawable.y - offsetY) / scale};
}

engine::Vector2 ScreenViewport::ToDrawable(engine::Vector2 screen) const {
    return {offsetX + screen.x * scale,
            offsetY + (static_cast<float>(screenHeight) - screen.y) * scale};
}

bool ScreenViewport::Contains(engine::Vector2 screen) const {
    return screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(screenWidth) &&
           screen.y < static_cast<float>(screenHeight);
}

WindowSize WindowSizeFor(engine::Screen screen, int height) {
    if (height < 1) height = 1;
    if (screen.width <= 0 || screen.height <= 0) return {height, height};
    const double w = std::round(static_cast<double>(height) * screen.width / screen.height);
    return {std::max(1, static_cast<int>(w)), height};
}

}  // namespace app_window
