/*
 * Checks the mapping between a drawable's pixels, with y running down, and the game screen, with y
 * running up. ScreenFor chooses a screen shape for an area and its insets, Fit then scales and
 * centres that screen in the area, and ToScreen and ToDrawable convert points through the result.
 * WindowSizeFor goes the other way and derives a window from a screen's shape. Each test walks a
 * table or a few fixed sizes and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/frontend/screen_viewport.h"

namespace {

using engine::Vector2;
using frontend::ScreenViewport;

constexpr engine::Screen kPortrait{1080, 1920};

struct MappingCase {
    const char* what;
    int drawableWidth, drawableHeight;
    Vector2 drawable;  // a drawable point
    Vector2 screen;    // where it lands on the game screen
    bool onScreen;
};

// In the 900 x 800 window the scale is 800 / 1920 and the picture is 450 wide, so the left bar is
// 225. Drawable x 100 therefore maps to (100 - 225) * 2.4 = -300.
TEST(ScreenViewport, MapsDrawablePointsToScreenPixelsWithTheOriginBottomLeft) {
    const MappingCase cases[] = {
        {"exact fit, centre", 450, 800, {225, 400}, {540, 960}, true},
        {"exact fit, top left corner", 450, 800, {0, 0}, {0, 1920}, false},
        {"exact fit, bottom left", 450, 800, {0, 800}, {0, 0}, true},
        {"exact fit, near the top right", 450, 800, {449.5f, 0.5f}, {1078.8f, 1918.8f}, true},
        {"wider window: left bar", 900, 800, {100, 400}, {-300, 960}, false},
        {"wider window: screen centre", 900, 800, {450, 400}, {540, 960}, true},
        {"taller window: top bar", 450, 1000, {225, 50}, {540, 2040}, false},
        {"taller window: screen bottom edge", 450, 1000, {225, 899.5f}, {540, 1.2f}, true},
        {"high-DPI drawable", 900, 1600, {450, 800}, {540, 960}, true},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenViewport v = ScreenViewport::Fit(kPortrait, c.drawableWidth, c.drawableHeight);
        const Vector2 s = v.ToScreen(c.drawable);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f);
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        // The left and bottom edges belong to the screen while the top edge does not: (0, 0) is
        // contained and (0, 1920) is not.
        EXPECT_EQ(v.Contains(s), c.onScreen);
        // Points in the bars must survive the round trip too, so neither direction may clamp to
        // the screen.
        const Vector2 back = v.ToDrawable(s);
        EXPECT_NEAR(back.x, c.drawable.x, 0.01f);
        EXPECT_NEAR(back.y, c.drawable.y, 0.01f);
    }
}

TEST(ScreenViewport, LetterboxesWithEqualBarsAndKeepsTheAspect) {
    const ScreenViewport wide = ScreenViewport::Fit(kPortrait, 1000, 800);
    EXPECT_FLOAT_EQ(wide.scale, 800.0f / 1920.0f);
    EXPECT_FLOAT_EQ(wide.offsetX, (1000 - 450) / 2.0f);
    EXPECT_FLOAT_EQ(wide.offsetY, 0);

    // The width limits here: 540 / 1080 = 0.5, so the picture is 960 high and 1040 pixels are
    // split between the two bars.
    const ScreenViewport tall = ScreenViewport::Fit(kPortrait, 540, 2000);
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.offsetX, 0);
    EXPECT_FLOAT_EQ(tall.offsetY, (2000 - 960) / 2.0f);
}

// An empty or negative drawable, or an empty screen, has no usable ratio. Fit must fall back to
// scale 1, since a scale of zero could not be inverted in ToScreen.
TEST(ScreenViewport, DegenerateSizesGiveAFiniteIdentityMapping) {
    for (const auto& [screen, w, h] : {std::tuple{kPortrait, 0, 0}, std::tuple{kPortrait, 450, -3},
                                       std::tuple{engine::Screen{0, 0}, 450, 800}}) {
        const ScreenViewport v = ScreenViewport::Fit(screen, w, h);
        EXPECT_FLOAT_EQ(v.scale, 1);
        const Vector2 s = v.ToScreen({10, 20});
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    }
}

TEST(ScreenViewport, WindowSizeFollowsTheScreenAspect) {
    struct Case {
        engine::Screen screen;
        int height;
        // Differs from the requested height only where a height of 0 is raised to 1.
        int width, expectedHeight;
    };
    const Case cases[] = {
        {kPortrait, 800, 450, 800},     {kPortrait, 801, 451, 801},  // 450.56 rounds up
        {{1920, 1080}, 720, 1280, 720}, {kPortrait, 0, 1, 1},        // never an empty window
        {{0, 0}, 600, 600, 600},                                     // no aspect: square
    };
    for (const Case& c : cases) {
        const frontend::WindowSize size = frontend::WindowSizeFor(c.screen, c.height);
        EXPECT_EQ(size.width, c.width)
            << c.screen.width << "x" << c.screen.height << " @" << c.height;
        EXPECT_EQ(size.height, c.expectedHeight);
    }
}

}  // namespace

namespace {

// The game's screen takes the drawable area's shape so that the game fills
// it: the 1080 x 1920 layout always fits, one side exactly (turned on its
// side for a landscape area).
TEST(ScreenFor, FillsPortraitAndLandscapeAreasAndCentresTheShapesBeyond) {
    struct Case {
        const char* what;
        int width, height;
        // Given in drawable pixels, whereas the insets in the expected screen are in screen units.
        frontend::SafeInsets insets;
        // For 1280 x 720 with insets the safe area is 1000 x 660. Fitting 1920 x 1080 into it
        // takes 1.92 units per pixel, hence 2458 x 1382 and side insets of 140 * 1.92 = 269. In
        // the square case the margins already take 125 of the 140 pixels, so only 15 * 1.92 = 29
        // remain.
        engine::Screen expected;
        bool fills;  // the viewport covers the whole area
    } cases[] = {
        {"9:16 phone", 360, 640, {}, {1080, 1920}, true},
        {"tall phone", 390, 844, {}, {1080, 2337}, true},
        {"taller phone", 412, 915, {}, {1080, 2399}, true},
        {"tablet 3:4", 768, 1024, {}, {1440, 1920}, true},
        {"landscape laptop", 1280, 720, {}, {1920, 1080}, true},
        {"landscape phone", 844, 390, {}, {2337, 1080}, true},
        {"square: 3:4 in the middle", 1000, 1000, {}, {1440, 1920}, false},
        {"past 21:9: the widest shape", 3000, 1000, {}, {2520, 1080}, false},
        {"past 9:21: the tallest shape", 360, 900, {}, {1080, 2520}, false},
        {"high-DPI is the same shape", 1170, 2532, {}, {1080, 2337}, true},
        {"notch and home bar: the safe area holds the layout",
         1170,
         2532,
         {0, 0, 141, 102},
         {1080, 2337, 0, 0, 130, 94},
         true},
        {"landscape: notch sides and home bar inside",
         1280,
         720,
         {140, 140, 0, 60},
         {2458, 1382, 269, 269, 0, 115},
         true},
        {"square: side insets reach past the margins",
         1000,
         1000,
         {140, 140, 0, 0},
         {1440, 1920, 29, 29, 0, 0},
         false},
        {"an inset past half the area is ignored", 390, 844, {0, 0, 500, 0}, {1080, 2337}, true},
        {"nothing to draw on", 0, 844, {}, {1080, 1920}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Screen s = frontend::ScreenFor(c.width, c.height, c.insets);
        EXPECT_EQ(s.width, c.expected.width);
        EXPECT_EQ(s.height, c.expected.height);
        EXPECT_EQ(s.safeLeft, c.expected.safeLeft);
        EXPECT_EQ(s.safeRight, c.expected.safeRight);
        EXPECT_EQ(s.safeTop, c.expected.safeTop);
        EXPECT_EQ(s.safeBottom, c.expected.safeBottom);
        const bool landscape = s.width > s.height;
        // What is left inside the insets must still hold the whole layout in the screen's own
        // orientation.
        EXPECT_GE(s.width - s.safeLeft - s.safeRight, landscape ? 1920 : 1080);
        EXPECT_GE(s.height - s.safeTop - s.safeBottom, landscape ? 1080 : 1920);
        // With no width there is no area to fill, so only the fallback screen is checked.
        if (c.width <= 0) continue;
        const ScreenViewport v = ScreenViewport::Fit(s, c.width, c.height);
        // Whole-number screen sizes leave a sliver: 1080 x 2337 in 390 x 844 is about 843.9 high,
        // an offset near 0.04. Bars under one pixel therefore count as filled.
        const bool fills = v.offsetX < 1 && v.offsetY < 1;
        EXPECT_EQ(fills, c.fills) << v.offsetX << " " << v.offsetY;
    }
}

}  // namespace
