/*
 * Turns the world's current state into an RGBA picture in memory, using SDL's software renderer
 * and the window's own scene painter. The first call at a given size builds a surface, a renderer,
 * the caches and the painter; later calls at that size reuse them and paint only what changed.
 * Each call then copies the surface's pixels out. The picture source at the end keeps two such
 * painters and picks one by the size limit it is given.
 */
#include "app/picture/software_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "app/frontend/screen_viewport.h"
#include "app/window/scene_painter.h"
#include "app/window/text_cache.h"
#include "app/window/texture_cache.h"
#include "app/window/window_options.h"
#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/render/quality_levels.h"

namespace picture {

// Everything tied to one surface size. It is replaced as a whole when the size changes, and its
// destructor copes with a half-built set, because each handle is null until made.
struct SoftwarePainter::Sdl {
    int width = 0, height = 0;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sceneTarget = nullptr;
    int targetWidth = 0, targetHeight = 0;
    std::unique_ptr<app_window::TextureCache> textures;
    std::unique_ptr<app_window::TextCache> texts;
    std::unique_ptr<app_window::ScenePainter> painter;
    bool ttf = false;
    SDL_Texture* lastTarget = nullptr;
    bool painted = false;  // the surface holds a whole frame

    // Teardown runs from user to used. The painter goes before the caches it was built on, and
    // textures go before the renderer, since SDL_DestroyRenderer frees its remaining textures and
    // a later destroy would get a dead pointer. The surface outlives the renderer drawing into it.
    ~Sdl() {
        painter.reset();
        texts.reset();
        textures.reset();
        if (sceneTarget) SDL_DestroyTexture(sceneTarget);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (ttf) TTF_Quit();
    }
};

SoftwarePainter::SoftwarePainter(std::string contentRoot) : contentRoot_(std::move(contentRoot)) {}

SoftwarePainter::~SoftwarePainter() = default;

std::optional<Picture> SoftwarePainter::Paint(engine::World& world, int width, int height) {
    if (width < 1 || height < 1) return std::nullopt;
    if (!sdl_ || sdl_->width != width || sdl_->height != height) {
        // The old set is released before the new one is made, so a failure below leaves sdl_ null
        // and the next call tries again.
        sdl_.reset();
        auto sdl = std::make_unique<Sdl>();
        sdl->width = width;
        sdl->height = height;
        // Smoothed scaling, as the window asks for.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Remembered so that TTF_Quit is called only for a start that succeeded.
        sdl->ttf = TTF_Init() == 0;
        sdl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (sdl->surface) sdl->renderer = SDL_CreateSoftwareRenderer(sdl->surface);
        // Covers both failures: without a surface the renderer was never asked for and is still
        // null.
        if (!sdl->renderer) {
            if (!failureLogged_)
                engine::Log::Error(std::string("Pictures: no software renderer: ") +
                                   SDL_GetError());
            failureLogged_ = true;
            return std::nullopt;
        }
        sdl->textures = std::make_unique<app_window::TextureCache>(
            sdl->renderer, contentRoot_, app_window::kDefaultEmojiFontPath);
        sdl->texts =
            std::make_unique<app_window::TextCache>(sdl->renderer, app_window::kDefaultFontPath);
        sdl->painter =
            std::make_unique<app_window::ScenePainter>(sdl->renderer, *sdl->textures, *sdl->texts);
        sdl_ = std::move(sdl);
    }
    Sdl& sdl = *sdl_;
    // Below full render scale the scene goes through a smaller target, as in
    // the window.
    const float scale = engine::QualityLevels::CurrentRenderScale();
    SDL_Texture* target = nullptr;
    if (scale < 1) {
        // Truncated, but at least 1: a width of 5 at scale 0.5 gives 2, and a width of 1 gives 1
        // rather than 0.
        const int tw = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
        const int th = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
        if (!sdl.sceneTarget || sdl.targetWidth != tw || sdl.targetHeight != th) {
            if (sdl.sceneTarget) SDL_DestroyTexture(sdl.sceneTarget);
            sdl.sceneTarget = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, tw, th);
            sdl.targetWidth = tw;
            sdl.targetHeight = th;
        }
        target = sdl.sceneTarget;
    }
    sdl.painter->SetSceneTarget(target, scale);
    const frontend::ScreenViewport viewport =
        frontend::ScreenViewport::Fit(world.screen(), width, height);
    // An unchanged frame is left on the surface as it was painted.
    const bool force = !sdl.painted || target != sdl.lastTarget;
    sdl.lastTarget = target;
    sdl.painter->Paint(world, viewport, force);
    sdl.painted = true;

    // The surface is ours and in RGBA byte order: once the renderer has
    // flushed, its rows are the picture.
    Picture picture{width, height, {}};
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // SDL may queue draw calls, so without the flush the copy below could miss some of them.
    SDL_RenderFlush(sdl.renderer);
    // (Opaque throughout: the frame starts from an opaque clear, and
    // blending over opaque stays opaque.)
    const auto* pixels = static_cast<const std::uint8_t*>(sdl.surface->pixels);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // SDL may pad rows, so the pitch can exceed width * 4; then rows are copied one by one to
    // leave the padding out.
    const auto pitch = static_cast<std::size_t>(sdl.surface->pitch);
    if (pitch == row)
        std::memcpy(picture.rgba.data(), pixels, row * static_cast<std::size_t>(height));
    else
        for (int y = 0; y < height; ++y)
            std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * row,
                        pixels + static_cast<std::size_t>(y) * pitch, row);
    return picture;
}

PictureSource SoftwarePictures(std::string contentRoot, int width, int height) {
    auto whole = std::make_shared<SoftwarePainter>(contentRoot);
    auto smaller = std::make_shared<SoftwarePainter>(std::move(contentRoot));
    return [whole, smaller, width, height](engine::World& world, int maxSide) {
        const bool sized = width > 0 && height > 0;
        const int w = sized ? width : world.screen().width;
        const int h = sized ? height : world.screen().height;
        const int side = std::max(w, h);
        if (maxSide <= 0 || side <= maxSide) return whole->Paint(world, w, h);
        // Rounded up so the longer side never exceeds maxSide: 1280 x 720 with maxSide 500 gives
        // 1779 / 500 = 3, hence 426 x 240.
        const int f = (side + maxSide - 1) / maxSide;
        return smaller->Paint(world, std::max(1, w / f), std::max(1, h / f));
    };
}

}  // namespace picture
