#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/frontend/draw_list.h"
#include "app/picture/picture.h"
#include "engine/math/color.h"

namespace engine {
class World;
}  // namespace engine

namespace picture {

/// Frames as SVG drawings of the shared front end's draw list (what the
/// window paints too), for a page that the browser opening it draws: no
/// pixel is painted here, so a picture costs about as much as building the
/// list. Needs no SDL.
///
/// What a picture draws, in the drawable's pixels (origin top left, y down):
///   - the backdrop as a rect, everything else clipped to the game's screen;
///   - a textured face or image as its texture (a definition of the page in
///     a unit square) through an affine transform, clipped to its outline: a
///     flat face as one transform, a face seen at a slant cell by cell of its
///     grid; a tint (the light's shade, an image's colour, its alpha) as a
///     colour-matrix filter, or as opacity when only the alpha is below one;
///     a horizontal, vertical or radial fill clipped to its shape;
///   - an untextured face or image as a filled polygon;
///   - a label as HTML text in a foreignObject placed through the label's map
///     to the drawable, which the browser wraps inside the label's inner
///     rectangle with the label's size, colour and alignment, centred
///     vertically, in the game's font (embedded once in the page's style).
/// Textures, tints and clips are defined once for the page whatever the
/// number of pictures using them, and named by what they are, so the same
/// frame drawn twice gives the same picture. A texture "emoji:X" is its
/// picture file (PictureFilePath under the content root), or the emoji as
/// text without one; any other name is a PNG, SVG, JPEG or GIF file under the
/// content root (or as given); an unreadable one a chequered placeholder.
/// Files are read only when the page is written.
class SvgPictures final : public VectorPictures {
  public:
    /// `width` x `height`: the drawable the world's screen is fitted into;
    /// (0, 0): the world's screen size at each call. `fontPath`: the labels'
    /// font file (embedded in the page; without it the browser's own sans
    /// serif).
    SvgPictures(std::string contentRoot, std::string fontPath, int width = 0, int height = 0);

    std::optional<VectorPicture> Draw(engine::World& world) override;
    /// The picture of a list built for a `width` x `height` drawable.
    VectorPicture Draw(const frontend::DrawList& list, int width, int height);

    void AppendPageStyle(std::string& out) const override;
    void AppendPageDefinitions(std::string& out) const override;

  private:
    /// One kind of definition, numbered in the order first asked for.
    struct Names {
        std::vector<std::string> keys;
        std::unordered_map<std::string, int> ids;
        int Id(const std::string& key);
    };

    void DrawFace(const frontend::DrawList::Face& face);
    void DrawImage(const frontend::DrawList::Image& image);
    void DrawLabel(const frontend::DrawList::Label& label);
    /// A `<use>` of the texture through matrix (a, b, c, d, e, f), tinted.
    void UseTexture(int texture, const float (&m)[6], engine::Color tint);
    void Polygon(const std::vector<engine::Vector2>& points, engine::Color color);
    /// The id of the clip to `points` (in drawable pixels).
    int Clip(const std::vector<engine::Vector2>& points);
    void AppendTexture(std::string& out, int id) const;

    std::string contentRoot_;
    std::string fontPath_;
    int width_ = 0, height_ = 0;
    frontend::DrawList list_;
    std::string out_;  // the picture being drawn
    std::vector<engine::Vector2> points_;
    Names textures_;       // by name
    Names filters_;        // by colour matrix values
    Names clips_;          // by polygon points
    bool labels_ = false;  // some picture holds a label: the page needs the font
};

}  // namespace picture
