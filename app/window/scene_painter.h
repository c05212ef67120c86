#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "app/frontend/draw_list.h"
#include "app/frontend/screen_viewport.h"
#include "app/window/vertex_batches.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {
class World;
}  // namespace engine

namespace app_window {

class TextCache;
class TextureCache;

/// Draws the world as it stands, from the drawing step of the frame: the
/// shared front end's draw list (see frontend::DrawList for what it holds)
/// as SDL geometry. Faces go out as their grid, so the renderer's straight
/// texture mapping bends with the perspective of a tilted card; labels are
/// rasterised by the text cache.
///
/// Each frame is recorded as vertex batches first (draws with the same
/// texture in a row become one batch) and drawn only when it differs from the
/// frame on screen: a still scene costs the recording, not the rasteriser.
/// (All of a frame's labels are fetched before any is drawn, so a frame holds
/// no more labels than the text cache keeps.)
/// Nothing else is kept between frames but reused buffers and the caches, so
/// the painter follows every change of the scene at once.
class ScenePainter {
  public:
    /// Everything passed in must outlive the painter.
    ScenePainter(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts);

    /// Records the frame and draws it unless it shows exactly what the last
    /// drawn frame showed and `force` is false (the window needs a full
    /// picture after a resize or an expose, or for a screenshot). True when
    /// it drew: the caller presents then, and only then.
    bool Paint(engine::World& world, const frontend::ScreenViewport& viewport, bool force);
    /// Below full render scale: the 3D scene is drawn into `target` (a
    /// render target of the drawable's size times `scale`) and stretched
    /// over the window, while the UI is drawn at the window's full
    /// resolution over it, so labels stay sharp. nullptr: the scene is drawn
    /// straight into the window. Not owned.
    void SetSceneTarget(SDL_Texture* target, float scale) {
        sceneTarget_ = target;
        sceneScale_ = target ? scale : 1;
    }

  private:
    void PaintFace(const frontend::DrawList::Face& face);
    void PaintImage(const frontend::DrawList::Image& image);
    void PaintLabel(const frontend::DrawList::Label& label,
                    const frontend::ScreenViewport& viewport);

    /// Adds the gathered vertices and indices with `texture` to the frame's
    /// batches and empties the buffers.
    void Submit(SDL_Texture* texture);
    void Draw(const VertexBatches& frame);
    void AddVertex(SDL_FPoint at, SDL_Color color, SDL_FPoint uv);
    void AddQuadIndices(int a, int b, int c, int d);

    SDL_Renderer* renderer_;
    SDL_Texture* sceneTarget_ = nullptr;
    float sceneScale_ = 1;
    SDL_Rect sceneArea_{};  // the screen's area in the scene target
    TextureCache& textures_;
    TextCache& texts_;

    frontend::DrawList list_;
    std::vector<VertexBatches::Vertex> vertices_;
    VertexBatches frame_;                 // being recorded
    VertexBatches shown_;                 // last drawn
    std::uint64_t droppedWhenShown_ = 0;  // the text cache's count when shown_ was drawn
    std::vector<int> indices_;
};

/// A colour as 8-bit channels, clamped.
SDL_Color ToSdlColor(engine::Color color);

}  // namespace app_window
