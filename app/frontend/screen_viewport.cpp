/*
 * Works out the shape of the game's screen and maps points between it and the drawable area.
 * ScreenFor chooses a screen size and safe insets for an area, and Fit centres a given screen in
 * an area. ToScreen and ToDrawable then undo each other, using the scale and offsets that Fit
 * stored.
 */
#include "app/frontend/screen_viewport.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace frontend {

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
    // The tighter side decides: a 1080x1920 screen in a 1920x1080 area gets min(1.78, 0.5625), is
    // 607.5 wide and has offsetX 656.25 and offsetY 0.
    v.scale = std::min(dw / sw, dh / sh);
    v.offsetX = (dw - sw * v.scale) * 0.5f;
    v.offsetY = (dh - sh * v.scale) * 0.5f;
    return v;
}

// Needs a nonzero scale, which Fit provides. The screen's top edge maps to y = screenHeight, which
// Contains already rejects.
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

engine::Screen ScreenFor(int drawableWidth, int drawableHeight, SafeInsets insets,
                         engine::Screen layout) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || layout.width <= 0 || layout.height <= 0)
        return layout;
    // A landscape area takes the layout turned on its side.
    double width = drawableWidth, height = drawableHeight;
    const bool landscape = width / height >= kLandscapeFromAspect;
    if (landscape) std::swap(layout.width, layout.height);
    // Turning the screen on its side inverts the aspect, so the portrait limit for tallest becomes
    // the landscape limit for widest, 21:9.
    const double widest = landscape ? 1 / kTallestScreenAspect : kWidestScreenAspect;
    const double tallest = landscape ? kLandscapeFromAspect : kTallestScreenAspect;
    // The game's part of the area: all of it, or the middle at the nearest
    // allowed shape.
    if (width / height > widest) width = height * widest;
    if (width / height < tallest) height = width / tallest;
    const double marginX = (drawableWidth - width) / 2, marginY = (drawableHeight - height) / 2;
    // Only the part of an inset that reaches past the margin counts. A 1000x1000 area is cut to
    // 750 wide with margins of 125, so a left inset of 150 leaves 25.
    const auto inside = [](double inset, double margin) { return std::max(0.0, inset - margin); };
    double left = inside(insets.left, marginX), right = inside(insets.right, marginX);
    double top = inside(insets.top, marginY), bottom = inside(insets.bottom, marginY);
    if (left + right >= width * 0.5 || top + bottom >= height * 0.5)
        left = right = top = bottom = 0;  // not a safe area a game can live in
    // Drawable pixels per screen pixel; the smaller ratio lets the whole layout fit. Continuing
    // with a 1080x1920 layout, min(725 / 1080, 1000 / 1920) is 0.5208, which gives a 1440x1920
    // screen with safeLeft 48.
    const double scale =
        std::min((width - left - right) / layout.width, (height - top - bottom) / layout.height);
    const auto pixels = [scale](double drawable) {
        return static_cast<int>(std::lround(drawable / scale));
    };
    engine::Screen screen;
    screen.width = std::max(layout.width, pixels(width));
    screen.height = std::max(layout.height, pixels(height));
    screen.safeLeft = pixels(left);
    screen.safeRight = pixels(right);
    screen.safeTop = pixels(top);
    screen.safeBottom = pixels(bottom);
    return screen;
}

WindowSize WindowSizeFor(engine::Screen screen, int height) {
    if (height < 1) height = 1;
    if (screen.width <= 0 || screen.height <= 0) return {height, height};
    // Computed in double, so the product cannot overflow int; 1080x1920 at height 800 gives width
    // 450.
    const double w = std::round(static_cast<double>(height) * screen.width / screen.height);
    return {std::max(1, static_cast<int>(w)), height};
}

}  // namespace frontend
