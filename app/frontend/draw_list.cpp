/*
 * Flattens the world's current state into arrays of faces, images and labels, plus one item list
 * that fixes their painting order. Build empties the arrays and sets the backdrop, then takes the
 * faces SceneFaces gathered before it walks the UI graphics. Each adding step either returns early
 * with nothing added or appends an entry together with the item that indexes it. Textures, strings
 * and transforms are kept as raw pointers into the scene.
 */
#include "app/frontend/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_raycast.h"

namespace frontend {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr int kRadialSegments = 64;
}  // namespace

// Rounds up so that a small fill still gets a segment: 0.25 gives 16, and 0.01 gives 0.64, hence
// 1. The minimum of 1 also keeps FanSpoke from dividing by zero.
int DrawList::Image::FanSegments() const {
    return std::max(1, static_cast<int>(std::ceil(radialFill * kRadialSegments)));
}

Vector2 DrawList::Image::FanSpoke(int s) const {
    const float angle = 2 * engine::kPi * radialFill * static_cast<float>(s) / FanSegments();
    const float dx = -std::sin(angle);
    const float dy = -std::cos(angle);
    // Stretching the direction until its larger component is 0.5 ends the spoke on the rectangle's
    // edge, not on a circle. An eighth of a turn has both components at about -0.707, so reach is
    // about 0.707 and the end is the corner (0, 0).
    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * reach, 0.5f + dy * reach};
}

Vector2 DrawList::Label::ToDrawable(float x, float y) const {
    // World x and y are taken as game screen pixels and z is dropped. The transform is read at the
    // call, not at Build.
    const Vector3 s = transform->TransformPoint({x, y, 0});
    return viewport.ToDrawable({s.x, s.y});
}

void DrawList::Build(engine::World& world, const ScreenViewport& viewport, float sceneScale) {
    items_.clear();
    faces_.clear();
    images_.clear();
    labels_.clear();
    engine::Camera* camera = engine::Camera::Main(world);
    engine::Color background = camera ? camera->backgroundColor : engine::Color::Black();
    background.a = 1;
    backdrop_ = {viewport.offsetX, viewport.offsetY,
                 static_cast<float>(viewport.screenWidth) * viewport.scale,
                 static_cast<float>(viewport.screenHeight) * viewport.scale, background};

    // A value outside the range falls back to 1. The offsets must shrink along with the scale:
    // with scale 2, offset 100 and scene scale 0.5, screen x 10 maps to 60, half of the full-size
    // 120.
    sceneScale_ = sceneScale > 0 && sceneScale < 1 ? sceneScale : 1;
    ScreenViewport sceneViewport = viewport;
    sceneViewport.scale *= sceneScale_;
    sceneViewport.offsetX *= sceneScale_;
    sceneViewport.offsetY *= sceneScale_;
    if (sceneFaces_.Gather(world, sceneViewport)) {
        for (const FaceItem& item : sceneFaces_.items()) {
            engine::Renderer& r = *item.renderer;
            for (std::size_t slot = 0; slot < r.materialCount(); ++slot) {
                const auto material = r.sharedMaterial(slot);
                if (!material) continue;
                const float inset =
                    item.face.flat ? SceneFaces::kSlotInset * static_cast<float>(slot) : 0;
                // Slot 12 has inset 0.48 and still shows a sliver; slot 13 would have 0.52, past
                // the middle, as would all later ones.
                if (inset >= 0.5f) break;
                AddSlot(item.face, *material, inset);
            }
        }
    }

    engine::UI::GraphicsInDrawOrder(world, graphics_);
    for (engine::Graphic* g : graphics_) {
        if (g->color.a <= 0) continue;
        if (auto* image = engine::ComponentCast<engine::Image>(g))
            AddImage(*image, viewport);
        else if (auto* text = engine::ComponentCast<engine::Text>(g))
            AddLabel(*text, viewport);
    }
}

void DrawList::AddSlot(const WorldFace& face, const engine::Material& material, float inset) {
    engine::Color color = material.color;
    if (color.a <= 0) return;
    color.r *= face.shade;
    color.g *= face.shade;
    color.b *= face.shade;
    // The offset and scale below must come from the same property as the texture. With neither
    // texture set, the pointer is null and only the colour is left.
    const char* property = material.GetTexture(engine::Material::kBaseMap)
                               ? engine::Material::kBaseMap
                               : engine::Material::kMainTex;
    Face f;
    f.texture = material.GetTexture(property).get();
    f.color = color;
    f.uvOffset = material.GetTextureOffset(property);
    f.uvScale = material.GetTextureScale(property);
    const ViewProjector& p = sceneFaces_.projector();
    const float span = 1 - 2 * inset;
    for (int j = 0; j <= kFaceGrid; ++j)
        for (int i = 0; i <= kFaceGrid; ++i) {
            const float u = static_cast<float>(i) / kFaceGrid;
            const float v = static_cast<float>(j) / kFaceGrid;
            const Vector3 at =
                face.origin + face.edgeU * (inset + span * u) + face.edgeV * (inset + span * v);
            float depth = 0;
            f.points[j * (kFaceGrid + 1) + i] = p.Project(at, depth);
            // Faces are appended after the loop, so one point nearer than the near plane drops the
            // whole slot and leaves no partial entry.
            if (depth < p.nearPlane) return;  // crossing the camera: leave it out
        }
    // The index is the size before the push, so the item goes in first.
    items_.push_back({Kind::Face, static_cast<int>(faces_.size())});
    faces_.push_back(f);
}

void DrawList::AddImage(const engine::Image& image, const ScreenViewport& viewport) {
    const bool filled = image.type == engine::Image::Type::Filled;
    const float fill = filled ? image.fill() : 1.0f;
    if (fill <= 0) return;
    Image out;
    out.texture = image.sprite.get();
    out.color = image.color;
    out.source = &image;
    const auto corners = image.rectTransform()->worldCorners();  // ll, ul, ur, lr
    for (int i = 0; i < 4; ++i) out.corners[i] = viewport.ToDrawable({corners[i].x, corners[i].y});
    if (filled && image.fillMethod == engine::Image::FillMethod::Radial360) {
        out.radialFill = fill;
    } else {
        // An unfilled image has fill 1, so both maxima stay 1; a vertical fill of 0.3 gives uMax 1
        // and vMax 0.3.
        const bool vertical = filled && image.fillMethod == engine::Image::FillMethod::Vertical;
        out.uMax = vertical ? 1 : fill;
        out.vMax = vertical ? fill : 1;
    }
    items_.push_back({Kind::Image, static_cast<int>(images_.size())});
    images_.push_back(out);
}

void DrawList::AddLabel(const engine::Text& text, const ScreenViewport& viewport) {
    if (text.text.empty()) return;
    const engine::RectTransform* rt = text.rectTransform();
    const engine::Rect r = rt->rect();
    const engine::TextMargins& m = text.margins;
    Label out;
    out.text = &text.text;
    out.color = text.color;
    out.pixelSize = text.fontSize * viewport.scale;
    out.alignment = text.alignment;
    out.inner = {r.x + m.left, r.y + m.bottom, r.width - m.left - m.right,
                 r.height - m.top - m.bottom};
    out.transform = &rt->transform();
    out.viewport = viewport;
    items_.push_back({Kind::Label, static_cast<int>(labels_.size())});
    labels_.push_back(out);
}

}  // namespace frontend
