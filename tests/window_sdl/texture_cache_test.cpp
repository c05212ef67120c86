// The window's pictures: an emoji picture is drawn from its SVG file at the
// size it is shown (larger when it grows, never smaller again, one large one
// a frame), and only a picture without a file falls back to the emoji font,
// saying so once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/window/texture_cache.h"
#include "engine/base/log.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kRedSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
    "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>";

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        std::filesystem::create_directory(folder.path() / "pictures");
        folder.Write("pictures/1f34e.svg", kRedSquare);
        cache = std::make_unique<app_window::TextureCache>(renderer, folder.path().string(),
                                                           folder.Path("no_such_font.ttf"));
    }
    void TearDown() override {
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }

    static int Width(SDL_Texture* texture) {
        int width = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, nullptr);
        return width;
    }
    /// The colour `texture` paints at its centre, as 0xRRGGBB.
    Uint32 Centre(SDL_Texture* texture) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        const auto* pixels = static_cast<const Uint32*>(target->pixels);
        return pixels[4 * target->pitch / 4 + 4] & 0xffffff;
    }

    engine::LogCapture log;
    testing_support::TempFolder folder;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<app_window::TextureCache> cache;
};

TEST_F(TextureCacheTest, APictureIsDrawnFromItsFileAtTheSizeItIsShown) {
    const engine::Texture apple{"emoji:🍎", 0, 0};
    SDL_Texture* small = cache->Get(apple, 100);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(Width(small), 128);
    EXPECT_EQ(Centre(small), 0xff0000u);  // the file's drawing, not a placeholder

    SDL_Texture* large = cache->Get(apple, 700);
    EXPECT_EQ(Width(large), 1024);
    EXPECT_EQ(Centre(large), 0xff0000u);
    // Shown smaller again, it keeps the sharper copy rather than redrawing.
    EXPECT_EQ(cache->Get(apple, 300), large);
    EXPECT_EQ(cache->Get(apple), large);
    EXPECT_FALSE(log.Contains("apple")) << "no complaint about a picture that has its file";
}

TEST_F(TextureCacheTest, OneLargePictureIsMadeAFrameAndTheOthersGrowOnLaterFrames) {
    folder.Write("pictures/1f955.svg", kRedSquare);
    const engine::Texture apple{"emoji:🍎", 0, 0};
    const engine::Texture carrot{"emoji:🥕", 0, 0};
    cache->NewFrame();
    EXPECT_EQ(Width(cache->Get(apple, 700)), 1024);
    SDL_Texture* quick = cache->Get(carrot, 700);
    EXPECT_EQ(Width(quick), app_window::TextureCache::kQuickPictureSide);
    EXPECT_EQ(cache->Get(carrot, 700), quick);  // still this frame
    cache->NewFrame();
    EXPECT_EQ(Width(cache->Get(carrot, 700)), 1024);
    EXPECT_EQ(Centre(cache->Get(carrot, 700)), 0xff0000u);
}

TEST_F(TextureCacheTest, APictureWithoutFileFallsBackToTheFontAndSaysSoOnce) {
    const engine::Texture banana{"emoji:🍌", 0, 0};
    SDL_Texture* shown = cache->Get(banana, 100);
    ASSERT_NE(shown, nullptr);  // no font either here: the chequered placeholder
    EXPECT_EQ(cache->Get(banana, 900), shown);
    EXPECT_EQ(log.Count("\"emoji:🍌\" drawn with the emoji font: no picture file"), 1);
}

}  // namespace
