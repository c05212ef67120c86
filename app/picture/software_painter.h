#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/picture/picture.h"

namespace engine {
class World;
}  // namespace engine

namespace picture {

/// Paints frames the way the window does (its ScenePainter, texture and text
/// caches, the same render-scale target) on SDL's software renderer into a
/// surface in memory. It starts no SDL subsystem: no display, no video
/// driver, no window. Each painter starts SDL_ttf for itself (it counts its
/// starts) and leaves SDL_image to load its formats when first asked, so
/// several may live side by side, and beside a window. Main thread only.
class SoftwarePainter {
  public:
    /// `contentRoot`: the folder texture files are found under.
    explicit SoftwarePainter(std::string contentRoot);
    ~SoftwarePainter();
    SoftwarePainter(const SoftwarePainter&) = delete;
    SoftwarePainter& operator=(const SoftwarePainter&) = delete;

    /// The world as it stands, `width` x `height` drawable pixels over the
    /// world's screen as the window fits it. Nothing when SDL cannot make the
    /// surface or its renderer (logged once). A frame that shows what the
    /// last one showed is not painted again: its picture comes back as it was.
    std::optional<Picture> Paint(engine::World& world, int width, int height);

  private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::string contentRoot_;
    bool failureLogged_ = false;
};

/// A picture source over software painters of its own (one for whole
/// pictures, one for smaller ones, so neither drops its caches): `width` x
/// `height` pixels, or (0, 0) the world's screen size at each call.
PictureSource SoftwarePictures(std::string contentRoot, int width = 0, int height = 0);

}  // namespace picture
