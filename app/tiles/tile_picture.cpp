#include "app/tiles/tile_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/tiles/tiles_tool.h"
#include "app/window/scene_painter.h"
#include "app/window/screen_viewport.h"
#include "app/window/text_cache.h"
#include "app/window/texture_cache.h"
#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "game/tiles/level_generator.h"
#include "scenes/tile_scene.h"

namespace tiles_tool {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

[[noreturn]] void SdlFailed(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

Picture DrawTileLevel(const content::TileLevel& level, int size) {
    if (size < kMinPictureSize || size > kMaxPictureSize)
        throw std::runtime_error("--size must be " + std::to_string(kMinPictureSize) + " to " +
                                 std::to_string(kMaxPictureSize) + " pixels, not " +
                                 std::to_string(size));

    // The level is placed by the scene's level manager, which hands it to the
    // generator; faults of the grid arrive as error lines.
    engine::LogCapture log;
    engine::World world;
    world.screen() = {size, size};
    {
        engine::World::Build build(world);
        scenes::BuildTileScene(world.DefaultScene(), {level});
    }
    world.Step(1.0f / 60.0f);
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Error) throw std::runtime_error(line.text);
    if (!LevelGenerator::Instance || !LevelGenerator::Instance->createdLevel())
        throw std::runtime_error(level.name + ": no tile grid was built");

    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) SdlFailed("cannot make a picture");
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) SdlFailed("cannot draw a picture");
    {
        // No texts or pictures in a tile scene: the caches stay empty.
        app_window::TextureCache textures(renderer.get(), "", "");
        app_window::TextCache texts(renderer.get(), "");
        app_window::ScenePainter painter(renderer.get(), textures, texts);
        painter.Paint(world, app_window::ScreenViewport::Fit(world.screen(), size, size), true);
        SDL_RenderPresent(renderer.get());
    }

    Picture picture{size, size,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
        std::memcpy(&picture.rgba[static_cast<std::size_t>(y) * size * 4],
                    static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    static_cast<std::size_t>(size) * 4);
    return picture;
}

void SavePng(const Picture& picture, const std::string& file) {
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) SdlFailed(file + ": cannot make a picture");

    // Written beside the target and renamed over it, so the picture appears
    // whole or not at all.
    const std::filesystem::path target(file);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string scratch = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) throw std::runtime_error(file + ": cannot be written: " + std::strerror(errno));
    ::fchmod(fd, 0644);
    ::close(fd);
    if (IMG_SavePNG(surface.get(), scratch.c_str()) != 0) {
        std::remove(scratch.c_str());
        SdlFailed(file + ": cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(scratch, target, error);
    if (error) {
        std::remove(scratch.c_str());
        throw std::runtime_error(file + ": cannot be written: " + error.message());
    }
}

int Render(const std::string& file, const std::string& png, int size, std::ostream& err) {
    try {
        SavePng(DrawTileLevel(ReadLevelFile(file), size), png);
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace tiles_tool
