#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/frontend/draw_list.h"
#include "app/frontend/screen_viewport.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {
class World;
}  // namespace engine

namespace app_web {

/// One frame of drawing as a flat list of numbers that the page's painter
/// (painter.js) replays on its canvas: the shared front end's draw list
/// (what the window paints too) written out as commands. The canvas in the
/// main camera's background colour, the renderers back to front clipped to
/// the game's screen, then the UI.
/// Positions are canvas pixels (origin top left, y down).
///
/// Commands, each an opcode followed by its numbers:
///   Rect   x y w h  r g b a                       a filled rectangle
///   Clip   x y w h                                 clip what follows
///   Quad   tex r g b a  x0 y0 .. x3 y3  u0 v0 u1 v1
///          corners lower left, upper left, upper right, lower right; the
///          texture's (u0, v0) sits at the lower left and (u1, v1) at the
///          upper right, v up; tex -1 for none
///   Fan    tex r g b a  n  x y (n times)  x0 y0 .. x3 y3
///          a filled polygon cut from the rectangle whose corners follow
///          (same order as Quad), textured over that rectangle
///   Text   str r g b a  size  align  x0 y0 .. x3 y3
///          a label wrapped to its inner rectangle's width (corners as for
///          Quad), centred vertically; size in canvas pixels, align 0 left,
///          1 centre, 2 right
///   Scene  s                                      the 3D scene follows, drawn at
///          the render scale s: its positions are canvas pixels times s (a
///          canvas of that size, stretched over the page's when s < 1)
///   SceneEnd                                      the scene is over; the UI
///          follows at full size
/// A list is Scene, the backdrop, the scene's faces, SceneEnd, the UI's clip,
/// the UI.
/// Texture and label numbers index textureName() and text().
class CanvasCommands {
  public:
    enum Op : int {
        kRect = 1,
        kClip = 2,
        kQuad = 3,
        kFan = 4,
        kText = 5,
        kScene = 6,
        kSceneEnd = 7
    };

    /// Rebuilds the list from `world` as it stands. Returns whether it
    /// differs from the list before (numbers or labels): a list equal to the
    /// one on the canvas need not be painted again, which lets a phone rest
    /// while the game stands still.
    /// `sceneScale` is the render scale (0 to 1] the 3D scene is drawn at; the
    /// UI is always at full size.
    bool Build(engine::World& world, const frontend::ScreenViewport& viewport,
               float sceneScale = 1);

    const std::vector<float>& numbers() const { return numbers_; }
    /// Names are kept for the whole run: the painter loads each once.
    const std::string& textureName(int id) const { return textureNames_.at(id); }
    int textureCount() const { return static_cast<int>(textureNames_.size()); }
    /// Labels of the last Build only.
    const std::string& text(int id) const { return texts_.at(id); }

  private:
    void AddFace(const frontend::DrawList::Face& face);
    void AddImage(const frontend::DrawList::Image& image);
    void AddLabel(const frontend::DrawList::Label& label);
    int TextureId(const engine::Texture* texture);
    void PushColor(engine::Color c);
    void Push(engine::Vector2 p) {
        numbers_.push_back(p.x);
        numbers_.push_back(p.y);
    }

    frontend::DrawList list_;
    std::vector<float> numbers_;
    std::vector<std::string> texts_;
    std::vector<float> previousNumbers_;
    std::vector<std::string> previousTexts_;
    std::vector<std::string> textureNames_;
    std::unordered_map<std::string, int> textureIds_;
};

}  // namespace app_web
