#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/frontend/scene_faces.h"
#include "app/frontend/screen_viewport.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
class Graphic;
class Image;
class Material;
struct Texture;
class Transform;
class World;
}  // namespace engine

namespace frontend {

/// What one frame shows, made by the painting walk every front end shares,
/// from the drawing step of the frame; a front end then draws it its own way
/// (SDL geometry, the page's canvas). Points are drawable pixels (origin top
/// left, y down). In order:
///   1. the backdrop: the main camera's background colour under everything,
///      the game's screen area that the rest is clipped to;
///   2. every enabled renderer on an active object, projected through the
///      main camera, back to front by depth ("cube" meshes as their faces
///      that look at the camera, lit by the main light; any other mesh the
///      unit quad in its object's xy plane, seen from both sides). A flat mesh
///      with several material slots draws them on top of each other, each a
///      little inside the last (a card: frame, face, picture);
///   3. the UI: root canvases in sorting order, graphics in draw order.
///      Images fill their (rotated, scaled) rectangle, cut by the fill amount
///      when filled: horizontal from the left, vertical from the bottom,
///      radial clockwise from the bottom. Labels are wrapped inside their
///      margins, aligned left, centre or right, centred vertically.
/// Texture and text pointers are valid until the scene changes; a front end
/// uses them while drawing the frame.
class DrawList {
  public:
    /// A face is cut into a grid of this many cells a side, so that a front
    /// end that maps textures straight (affinely) bends them with the
    /// perspective of a tilted card.
    static constexpr int kFaceGrid = 4;
    static constexpr int kFacePoints = (kFaceGrid + 1) * (kFaceGrid + 1);

    struct Backdrop {
        float x = 0, y = 0, width = 0, height = 0;  ///< the game's screen area
        engine::Color color;                        ///< opaque
    };
    /// A material slot of a renderer's face.
    struct Face {
        const engine::Texture* texture = nullptr;
        engine::Color color;  ///< shaded by the light
        engine::Vector2 uvOffset, uvScale;
        /// The grid's points, row by row up the face (v), each row left to
        /// right (u): point (i, j) is points[j * (kFaceGrid + 1) + i].
        std::array<engine::Vector2, kFacePoints> points;
        engine::Vector2 point(int i, int j) const { return points[j * (kFaceGrid + 1) + i]; }
    };
    struct Image {
        const engine::Texture* texture = nullptr;
        engine::Color color;
        std::array<engine::Vector2, 4>
            corners;               ///< lower left, upper left, upper right, lower right
        float uMax = 1, vMax = 1;  ///< the part shown (a horizontal or vertical fill)
        float radialFill = -1;     ///< the share of a radial fill; below 0: none
        const engine::Image* source = nullptr;  ///< what it was drawn from (for tests and tools)
        /// The point at (u, v) of the rectangle, v up.
        engine::Vector2 At(float u, float v) const {
            return corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
        }
        /// A radial fill is a fan from the centre (0.5, 0.5), clockwise (as
        /// seen) from straight down, of this many segments (a full one 64,
        /// so that vertices land on the corners)...
        int FanSegments() const;
        /// ...whose spoke `s` (0 to FanSegments()) ends at this (u, v) on the
        /// rectangle's edge.
        engine::Vector2 FanSpoke(int s) const;
    };
    struct Label {
        const std::string* text = nullptr;
        engine::Color color;
        float pixelSize = 0;  ///< the font size on the drawable
        engine::Text::Alignment alignment = engine::Text::Alignment::Center;
        engine::Rect inner;  ///< inside the margins, in the label's own space
        /// A point of the label's own space on the drawable. (A front end
        /// places the text where its font puts it, so it needs the whole map,
        /// not only the corners.)
        engine::Vector2 ToDrawable(float x, float y) const;
        const engine::Transform* transform = nullptr;
        ScreenViewport viewport;
    };
    enum class Kind : unsigned char { Face, Image, Label };
    struct Item {
        Kind kind;
        int index;  ///< into faces(), images() or labels()
    };

    /// Rebuilds the list from `world` as it stands. Buffers are kept from
    /// frame to frame. `sceneScale` is the render scale (0 to 1] of the 3D
    /// scene: its faces are in the points of a drawable that much smaller
    /// (the front end draws them there and stretches the result over the
    /// drawable), while the backdrop and the UI stay at full size, so labels
    /// stay sharp. Faces come before every UI item.
    void Build(engine::World& world, const ScreenViewport& viewport, float sceneScale = 1);
    /// The render scale of the faces of the last Build.
    float sceneScale() const { return sceneScale_; }

    const Backdrop& backdrop() const { return backdrop_; }
    const std::vector<Item>& items() const { return items_; }
    const std::vector<Face>& faces() const { return faces_; }
    const std::vector<Image>& images() const { return images_; }
    const std::vector<Label>& labels() const { return labels_; }

  private:
    void AddSlot(const WorldFace& face, const engine::Material& material, float inset);
    void AddImage(const engine::Image& image, const ScreenViewport& viewport);
    void AddLabel(const engine::Text& text, const ScreenViewport& viewport);

    Backdrop backdrop_;
    float sceneScale_ = 1;
    std::vector<Item> items_;
    std::vector<Face> faces_;
    std::vector<Image> images_;
    std::vector<Label> labels_;
    SceneFaces sceneFaces_;
    std::vector<engine::Graphic*> graphics_;  // reused every frame
};

}  // namespace frontend
