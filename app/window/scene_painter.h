#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "app/window/draw_list.h"
#include "app/window/scene_faces.h"
#include "app/window/screen_viewport.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Camera;
class Graphic;
class Image;
class Material;
class Object;
class Renderer;
class Text;
class World;
}  // namespace engine

namespace app_window {

class TextCache;
class TextureCache;

/// Draws the world as it stands, from the drawing step of the frame:
///   1. black bars, the screen area in the main camera's background colour;
///   2. every enabled renderer on an active object, projected through the
///      main camera, back to front by depth. "cube" meshes draw their faces
///      that look at the camera, lit by the main light; any other mesh is
///      the unit quad in its object's xy plane (seen from both sides). A
///      flat mesh with several material slots draws them on top of each
///      other, each a little inside the last (a card: frame, face, picture);
///   3. the UI: root canvases in sorting order, graphics in draw order.
///      Images fill their (rotated, scaled) rectangle in their colour with
///      their sprite, cut by the fill amount when filled: horizontal from the
///      left, vertical from the bottom, radial clockwise from the bottom.
///      Text labels are wrapped inside their margins, aligned left, centre
///      or right, and centred vertically.
///
/// Each frame is recorded as a draw list first (draws with the same texture
/// in a row become one batch) and drawn only when it differs from the frame
/// on screen: a still scene costs the recording, not the rasteriser. (All of
/// a frame's labels are fetched before any is drawn, so a frame holds no
/// more labels than the text cache keeps.)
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
    bool Paint(engine::World& world, const ScreenViewport& viewport, bool force);
    /// Below full render scale: the 3D scene is drawn into `target` (a
    /// render target of `width` x `height`, the drawable area times the
    /// scale) and stretched over the window, while the UI is drawn at the
    /// window's full resolution over it, so labels stay sharp. nullptr: the
    /// scene is drawn straight into the window. Not owned.
    void SetSceneTarget(SDL_Texture* target, int width, int height) {
        sceneTarget_ = target;
        sceneWidth_ = width;
        sceneHeight_ = height;
    }

  private:
    std::vector<engine::Graphic*> graphics_;  // reused every frame

    void PaintFace(const FaceItem& item, const ViewProjector& projector);
    void PaintSlot(const WorldFace& face, const engine::Material& material, float inset,
                   const ViewProjector& projector);
    void PaintImage(const engine::Image& image, const ScreenViewport& viewport);
    void PaintText(const engine::Text& text, const ScreenViewport& viewport);

    /// Adds the gathered vertices and indices with `texture` to the frame's
    /// draw list and empties the buffers.
    void Submit(SDL_Texture* texture);
    void Draw(const DrawList& frame);
    void AddVertex(SDL_FPoint at, SDL_Color color, SDL_FPoint uv);
    void AddQuadIndices(int a, int b, int c, int d);

    SDL_Renderer* renderer_;
    SDL_Texture* sceneTarget_ = nullptr;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
    SDL_Rect sceneArea_{};  // the screen's area in the scene target
    TextureCache& textures_;
    TextCache& texts_;

    SceneFaces faces_;
    std::vector<DrawList::Vertex> vertices_;
    DrawList frame_;                      // being recorded
    DrawList shown_;                      // last drawn
    std::uint64_t droppedWhenShown_ = 0;  // the text cache's count when shown_ was drawn
    std::vector<int> indices_;
};

/// A colour as 8-bit channels, clamped.
SDL_Color ToSdlColor(engine::Color color);

}  // namespace app_window
