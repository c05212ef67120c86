/*
 * Flattens a frame's draw list into one array of floats, with strings kept in a list beside it and
 * referred to by index. Each record starts with its command number and its fields follow by
 * position, so the order of the pushes is the format and whatever reads it must agree. Build
 * writes the faces in a scaled scene section, closes it, then writes images and labels in unscaled
 * coordinates. The previous frame's arrays are kept so that Build can tell whether anything
 * changed.
 */
#include "app/web/canvas_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/render/texture.h"

namespace app_web {
namespace {

using engine::Vector2;

}  // namespace

// A new name gets the current length of textureNames_ as its id, so the id is also its index
// there: 0, then 1, and so on. emplace leaves a known name alone, which keeps ids stable from
// frame to frame; textures with the same name share one. No texture gives -1.
int CanvasCommands::TextureId(const engine::Texture* texture) {
    if (!texture) return -1;
    const auto [it, added] =
        textureIds_.emplace(texture->name, static_cast<int>(textureNames_.size()));
    if (added) textureNames_.push_back(texture->name);
    return it->second;
}

void CanvasCommands::PushColor(engine::Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) numbers_.push_back(engine::Clamp01(v));
}

bool CanvasCommands::Build(engine::World& world, const frontend::ScreenViewport& viewport,
                           float sceneScale) {
    // Swapping before clearing keeps the last frame for the comparison at the end and lets the
    // older buffers be refilled.
    numbers_.swap(previousNumbers_);
    texts_.swap(previousTexts_);
    numbers_.clear();
    texts_.clear();
    list_.Build(world, viewport, sceneScale);
    const frontend::DrawList::Backdrop& b = list_.backdrop();
    // The scene's canvas, the page's times the render scale: the whole of
    // it in the background colour (the sides past the game's screen in a
    // landscape window too, not black), the faces clipped to the screen.
    const float s = list_.sceneScale();
    numbers_.insert(numbers_.end(), {float(kScene), s});
    // The margin counts on both sides: with width 400, x 50 and scale 2 the rectangle is 1000
    // wide, while the clip after it starts at 100 and is 800 wide.
    numbers_.insert(numbers_.end(),
                    {float(kRect), 0.0f, 0.0f, (b.width + 2 * b.x) * s, (b.height + 2 * b.y) * s});
    PushColor(b.color);
    numbers_.insert(numbers_.end(), {float(kClip), b.x * s, b.y * s, b.width * s, b.height * s});
    bool sceneEnded = false;
    // Closes the scene at most once and sets the clip again without the scale, for what is drawn
    // over it.
    const auto endScene = [&] {
        if (sceneEnded) return;
        sceneEnded = true;
        numbers_.push_back(float(kSceneEnd));
        numbers_.insert(numbers_.end(), {float(kClip), b.x, b.y, b.width, b.height});
    };
    for (const frontend::DrawList::Item& item : list_.items()) {
        // The first item that is not a face ends the scene, so the list must hold its faces first;
        // a later one would be recorded outside the scaled section.
        if (item.kind != frontend::DrawList::Kind::Face) endScene();
        switch (item.kind) {
            case frontend::DrawList::Kind::Face:
                AddFace(list_.faces()[static_cast<std::size_t>(item.index)]);
                break;
            case frontend::DrawList::Kind::Image:
                AddImage(list_.images()[static_cast<std::size_t>(item.index)]);
                break;
            case frontend::DrawList::Kind::Label:
                AddLabel(list_.labels()[static_cast<std::size_t>(item.index)]);
                break;
        }
    }
    // Closes the scene when the list held nothing but faces, or nothing at all.
    endScene();
    return numbers_ != previousNumbers_ || texts_ != previousTexts_;
}

// Only the four outer points of the face's grid are sent, in order around its edge, followed by
// the texture range.
void CanvasCommands::AddFace(const frontend::DrawList::Face& face) {
    // The canvas maps a texture over the face's corners.
    constexpr int g = frontend::DrawList::kFaceGrid;
    numbers_.push_back(float(kQuad));
    numbers_.push_back(static_cast<float>(TextureId(face.texture)));
    PushColor(face.color);
    Push(face.point(0, 0));
    Push(face.point(0, g));
    Push(face.point(g, g));
    Push(face.point(g, 0));
    const Vector2 o = face.uvOffset;
    const Vector2 t = face.uvScale;
    // The range is sent as start and end, not offset and scale: offset 0.25 with scale 0.5 gives
    // 0.25 to 0.75.
    numbers_.insert(numbers_.end(), {o.x, o.y, t.x + o.x, t.y + o.y});
}

void CanvasCommands::AddImage(const frontend::DrawList::Image& image) {
    const float tex = static_cast<float>(TextureId(image.texture));
    // A negative radialFill selects the plain quad, cut at uMax and vMax in both position and
    // texture so the picture is not stretched.
    if (image.radialFill < 0) {
        numbers_.push_back(float(kQuad));
        numbers_.push_back(tex);
        PushColor(image.color);
        Push(image.At(0, 0));
        Push(image.At(0, image.vMax));
        Push(image.At(image.uMax, image.vMax));
        Push(image.At(image.uMax, 0));
        numbers_.insert(numbers_.end(), {0, 0, image.uMax, image.vMax});
        return;
    }
    numbers_.push_back(float(kFan));
    numbers_.push_back(tex);
    PushColor(image.color);
    const int segments = image.FanSegments();
    // The count covers the centre and segments + 1 spokes, since both ends are included: 4
    // segments make 6 points.
    numbers_.push_back(static_cast<float>(segments + 2));
    Push(image.At(0.5f, 0.5f));
    for (int s = 0; s <= segments; ++s) {
        const Vector2 uv = image.FanSpoke(s);
        Push(image.At(uv.x, uv.y));
    }
    // The image's own corners follow the fan and are not part of its point count.
    for (const Vector2& corner : image.corners) Push(corner);
}

void CanvasCommands::AddLabel(const frontend::DrawList::Label& label) {
    const engine::Rect& r = label.inner;
    numbers_.push_back(float(kText));
    // The index is taken before the text is appended, so it names the entry added next.
    numbers_.push_back(static_cast<float>(texts_.size()));
    texts_.push_back(*label.text);
    PushColor(label.color);
    numbers_.push_back(label.pixelSize);
    // Left is 0 and right is 2; every other alignment is sent as 1.
    numbers_.push_back(label.alignment == engine::Text::Alignment::Left    ? 0.0f
                       : label.alignment == engine::Text::Alignment::Right ? 2.0f
                                                                           : 1.0f);
    // Each corner is converted separately, in the same order around the edge as the quads.
    Push(label.ToDrawable(r.x, r.y));
    Push(label.ToDrawable(r.x, r.y + r.height));
    Push(label.ToDrawable(r.x + r.width, r.y + r.height));
    Push(label.ToDrawable(r.x + r.width, r.y));
}

}  // namespace app_web
