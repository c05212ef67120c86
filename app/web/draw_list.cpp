#include "app/web/draw_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raycast.h"

namespace app_web {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kRadialSegments = 64;

}  // namespace

int DrawList::TextureId(const std::string& name) {
    const auto [it, added] = textureIds_.emplace(name, static_cast<int>(textureNames_.size()));
    if (added) textureNames_.push_back(name);
    return it->second;
}

void DrawList::PushColor(engine::Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) numbers_.push_back(engine::Clamp01(v));
}

bool DrawList::Build(engine::World& world, const app_window::ScreenViewport& fullViewport,
                     float sceneScale) {
    numbers_.swap(previousNumbers_);
    texts_.swap(previousTexts_);
    numbers_.clear();
    texts_.clear();
    // The scene's canvas: the page's scaled by the render scale.
    if (!(sceneScale > 0 && sceneScale < 1)) sceneScale = 1;
    app_window::ScreenViewport viewport = fullViewport;
    viewport.scale *= sceneScale;
    viewport.offsetX *= sceneScale;
    viewport.offsetY *= sceneScale;
    numbers_.insert(numbers_.end(), {float(kScene), sceneScale});
    const float areaW = static_cast<float>(viewport.screenWidth) * viewport.scale;
    const float areaH = static_cast<float>(viewport.screenHeight) * viewport.scale;
    engine::Camera* camera = engine::Camera::Main(world);
    engine::Color background = camera ? camera->backgroundColor : engine::Color::Black();
    background.a = 1;
    // The whole canvas: the sides past the game's screen (a landscape
    // window) show the screen's background colour, not black.
    numbers_.insert(numbers_.end(), {float(kRect), 0.0f, 0.0f, areaW + 2 * viewport.offsetX,
                                     areaH + 2 * viewport.offsetY});
    PushColor(background);
    numbers_.insert(numbers_.end(),
                    {float(kClip), viewport.offsetX, viewport.offsetY, areaW, areaH});

    if (faces_.Gather(world, viewport)) {
        for (const app_window::FaceItem& item : faces_.items()) {
            engine::Renderer& r = *item.renderer;
            for (std::size_t slot = 0; slot < r.materialCount(); ++slot) {
                const auto material = r.sharedMaterial(slot);
                if (!material) continue;
                const float inset =
                    item.face.flat ? app_window::SceneFaces::kSlotInset * static_cast<float>(slot)
                                   : 0;
                if (inset >= 0.5f) break;
                PaintSlot(item.face, *material, inset, faces_.projector());
            }
        }
    }

    // The UI at the page's full size, clipped to the screen again.
    numbers_.push_back(float(kSceneEnd));
    const float fullW = static_cast<float>(fullViewport.screenWidth) * fullViewport.scale;
    const float fullH = static_cast<float>(fullViewport.screenHeight) * fullViewport.scale;
    numbers_.insert(numbers_.end(),
                    {float(kClip), fullViewport.offsetX, fullViewport.offsetY, fullW, fullH});
    engine::UI::GraphicsInDrawOrder(world, graphics_);
    for (engine::Graphic* g : graphics_) {
        if (g->color.a <= 0) continue;
        if (auto* image = engine::ComponentCast<engine::Image>(g))
            PaintImage(*image, fullViewport);
        else if (auto* text = engine::ComponentCast<engine::Text>(g))
            PaintText(*text, fullViewport);
    }
    return numbers_ != previousNumbers_ || texts_ != previousTexts_;
}

void DrawList::PaintSlot(const app_window::WorldFace& face, const engine::Material& material,
                         float inset, const app_window::ViewProjector& p) {
    engine::Color color = material.color;
    if (color.a <= 0) return;
    color.r *= face.shade;
    color.g *= face.shade;
    color.b *= face.shade;
    const char* property = material.GetTexture(engine::Material::kBaseMap)
                               ? engine::Material::kBaseMap
                               : engine::Material::kMainTex;
    const engine::TextureRef texture = material.GetTexture(property);
    const Vector2 offset = material.GetTextureOffset(property);
    const Vector2 tiling = material.GetTextureScale(property);

    const float lo = inset;
    const float hi = 1 - inset;
    Vector2 corners[4];
    const float us[4] = {lo, lo, hi, hi};
    const float vs[4] = {lo, hi, hi, lo};
    for (int i = 0; i < 4; ++i) {
        float depth = 0;
        corners[i] = p.Project(face.origin + face.edgeU * us[i] + face.edgeV * vs[i], depth);
        if (depth < p.nearPlane) return;  // crossing the camera: leave it out
    }
    numbers_.push_back(float(kQuad));
    numbers_.push_back(texture ? static_cast<float>(TextureId(texture->name)) : -1.0f);
    PushColor(color);
    for (const Vector2& c : corners) Push(c);
    numbers_.insert(numbers_.end(), {offset.x, offset.y, tiling.x + offset.x, tiling.y + offset.y});
}

void DrawList::PaintImage(const engine::Image& image, const app_window::ScreenViewport& viewport) {
    const auto corners = image.rectTransform()->worldCorners();  // ll, ul, ur, lr
    Vector2 c[4];
    for (int i = 0; i < 4; ++i) c[i] = viewport.ToDrawable({corners[i].x, corners[i].y});
    const float tex = image.sprite ? static_cast<float>(TextureId(image.sprite->name)) : -1.0f;
    const bool filled = image.type == engine::Image::Type::Filled;
    const float fill = filled ? image.fill() : 1.0f;
    if (fill <= 0) return;
    const Vector2 du = c[3] - c[0];
    const Vector2 dv = c[1] - c[0];
    const auto at = [&](float u, float v) { return c[0] + du * u + dv * v; };

    if (!filled || image.fillMethod != engine::Image::FillMethod::Radial360) {
        const bool vertical = filled && image.fillMethod == engine::Image::FillMethod::Vertical;
        const float uMax = vertical ? 1 : fill;
        const float vMax = vertical ? fill : 1;
        numbers_.push_back(float(kQuad));
        numbers_.push_back(tex);
        PushColor(image.color);
        Push(at(0, 0));
        Push(at(0, vMax));
        Push(at(uMax, vMax));
        Push(at(uMax, 0));
        numbers_.insert(numbers_.end(), {0, 0, uMax, vMax});
        return;
    }
    // A fan from the centre, clockwise (as seen) from straight down.
    numbers_.push_back(float(kFan));
    numbers_.push_back(tex);
    PushColor(image.color);
    const int segments = std::max(1, static_cast<int>(std::ceil(fill * kRadialSegments)));
    numbers_.push_back(static_cast<float>(segments + 2));
    Push(at(0.5f, 0.5f));
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2 * engine::kPi * fill * static_cast<float>(s) / segments;
        const float dx = -std::sin(angle);
        const float dy = -std::cos(angle);
        const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        Push(at(0.5f + dx * reach, 0.5f + dy * reach));
    }
    for (const Vector2& corner : c) Push(corner);
}

void DrawList::PaintText(const engine::Text& text, const app_window::ScreenViewport& viewport) {
    if (text.text.empty()) return;
    const engine::RectTransform* rt = text.rectTransform();
    const engine::Rect r = rt->rect();
    const engine::TextMargins& m = text.margins;
    const float x0 = r.x + m.left;
    const float y0 = r.y + m.bottom;
    const float x1 = r.x + r.width - m.right;
    const float y1 = r.y + r.height - m.top;
    const engine::Transform& t = rt->transform();
    const auto drawable = [&](float lx, float ly) {
        const Vector3 s = t.TransformPoint({lx, ly, 0});
        return viewport.ToDrawable({s.x, s.y});
    };
    numbers_.push_back(float(kText));
    numbers_.push_back(static_cast<float>(texts_.size()));
    texts_.push_back(text.text);
    PushColor(text.color);
    numbers_.push_back(text.fontSize * viewport.scale);
    numbers_.push_back(text.alignment == engine::Text::Alignment::Left    ? 0.0f
                       : text.alignment == engine::Text::Alignment::Right ? 2.0f
                                                                          : 1.0f);
    Push(drawable(x0, y0));
    Push(drawable(x0, y1));
    Push(drawable(x1, y1));
    Push(drawable(x1, y0));
}

}  // namespace app_web
