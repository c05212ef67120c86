#pragma once
#include "engine/loop/world.h"
#include "engine/math/vector.h"

namespace frontend {

/// Where the game's screen sits in the window's drawable area: scaled
/// uniformly to fit and centred, with bars along the sides that do not fit.
///
/// Two coordinate systems meet here. Drawable pixels have their origin at
/// the top left with y down (SDL's); game screen pixels have their origin at
/// the bottom left with y up (the engine's). Plain value, no SDL, so the
/// mapping is tested headless.
struct ScreenViewport {
    int screenWidth = 1080;
    int screenHeight = 1920;
    float scale = 1;    ///< drawable pixels per screen pixel
    float offsetX = 0;  ///< drawable x of the screen's left edge
    float offsetY = 0;  ///< drawable y of the screen's top edge

    /// Fits `screen` into a drawable area of the given size. A degenerate
    /// screen or area gives scale 1 at the origin rather than a division by
    /// zero, so callers never see infinities.
    static ScreenViewport Fit(engine::Screen screen, int drawableWidth, int drawableHeight);

    /// Drawable point -> game screen point. Points in the bars map outside
    /// [0, width) x [0, height) of the screen. For a pointer, pass the centre
    /// of the pixel it is on (x + 0.5, y + 0.5), so that the top row still
    /// lands on the screen.
    engine::Vector2 ToScreen(engine::Vector2 drawable) const;
    /// Game screen pixel -> drawable pixel.
    engine::Vector2 ToDrawable(engine::Vector2 screen) const;
    /// Whether a game screen point lies on the screen (not in a bar).
    bool Contains(engine::Vector2 screen) const;
};

/// Insets of the device's safe area (notch, rounded corners, home bar) along
/// each edge of the drawable area, in drawable pixels.
struct SafeInsets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

/// The widest and the tallest shape of the game's portrait screen (width /
/// height): from a tablet's 3:4 to a tall phone's 9:21. From 4:3 on an area
/// is landscape: the screen is the layout turned on its side (a phone turned,
/// a laptop's window), from 4:3 to 21:9. A drawable area outside these (a
/// square window, an ultra-wide one) shows the game at the nearest shape,
/// centred.
inline constexpr float kWidestScreenAspect = 3.0f / 4.0f;
inline constexpr float kTallestScreenAspect = 9.0f / 21.0f;
inline constexpr float kLandscapeFromAspect = 4.0f / 3.0f;

/// The game's screen for a drawable area, so that the game fills it: the
/// screen takes the area's shape (within the aspects above) and is sized so
/// that the layout screen (`layout`, the size the game's portrait screens
/// are laid out for; turned on its side for a landscape area) fits whole
/// inside its safe area, one side exactly. The result's
/// safe-area insets are `insets` in screen pixels, less what falls outside
/// the game's part of the area. A degenerate area gives `layout` itself.
engine::Screen ScreenFor(int drawableWidth, int drawableHeight, SafeInsets insets = {},
                         engine::Screen layout = {});

/// The window size (in window points) that shows `screen` at its aspect
/// with the given height; the width is rounded to the nearest point and at
/// least 1.
struct WindowSize {
    int width = 0;
    int height = 0;
};
WindowSize WindowSizeFor(engine::Screen screen, int height);

}  // namespace frontend
