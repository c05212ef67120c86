#include "app/window/scene_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "app/window/text_cache.h"
#include "app/window/texture_cache.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raycast.h"

namespace app_window {
namespace {

using engine::Vector2;
using engine::Vector3;

// Quads are cut into a grid so the renderer's straight (affine) texture
// mapping bends with the perspective of a tilted card.
constexpr int kGrid = 4;
// Segments of a full radial fill; a multiple of 8 puts vertices on the corners.
constexpr int kRadialSegments = 64;

SDL_FPoint Lerp2(SDL_FPoint origin, SDL_FPoint du, SDL_FPoint dv, float u, float v) {
    return {origin.x + du.x * u + dv.x * v, origin.y + du.y * u + dv.y * v};
}

SDL_FPoint ToPoint(Vector2 p) {
    return {p.x, p.y};
}

}  // namespace

SDL_Color ToSdlColor(engine::Color c) {
    const auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

ScenePainter::ScenePainter(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts)
    : renderer_(renderer), textures_(textures), texts_(texts) {}

bool ScenePainter::Paint(engine::World& world, const ScreenViewport& viewport, bool force) {
    frame_.Clear();
    const SDL_Rect area{static_cast<int>(std::lround(viewport.offsetX)),
                        static_cast<int>(std::lround(viewport.offsetY)),
                        static_cast<int>(std::lround(viewport.screenWidth * viewport.scale)),
                        static_cast<int>(std::lround(viewport.screenHeight * viewport.scale))};
    engine::Camera* camera = engine::Camera::Main(world);
    const SDL_Color background =
        ToSdlColor(camera ? camera->backgroundColor : engine::Color::Black());
    frame_.SetBackdrop({area.x, area.y, area.w, area.h, background.r, background.g, background.b});

    // The 3D scene at the render scale, into its own target when there is one.
    const ScreenViewport sceneViewport =
        sceneTarget_ ? ScreenViewport::Fit(world.screen(), sceneWidth_, sceneHeight_) : viewport;
    sceneArea_ = {static_cast<int>(std::lround(sceneViewport.offsetX)),
                  static_cast<int>(std::lround(sceneViewport.offsetY)),
                  static_cast<int>(std::lround(sceneViewport.screenWidth * sceneViewport.scale)),
                  static_cast<int>(std::lround(sceneViewport.screenHeight * sceneViewport.scale))};
    if (faces_.Gather(world, sceneViewport))
        for (const FaceItem& item : faces_.items()) PaintFace(item, faces_.projector());
    frame_.EndScene();

    engine::UI::GraphicsInDrawOrder(world, graphics_);
    for (engine::Graphic* g : graphics_) {
        if (g->color.a <= 0) continue;
        if (auto* image = engine::ComponentCast<engine::Image>(g))
            PaintImage(*image, viewport);
        else if (auto* text = engine::ComponentCast<engine::Text>(g))
            PaintText(*text, viewport);
    }

    // A label texture dropped since the shown frame may have left its
    // address to another label: equal addresses prove nothing then.
    const bool texturesKept = texts_.dropped() == droppedWhenShown_;
    if (!force && texturesKept && frame_.SameAs(shown_)) return false;
    Draw(frame_);
    std::swap(frame_, shown_);
    droppedWhenShown_ = texts_.dropped();
    return true;
}

void ScenePainter::Draw(const DrawList& frame) {
    const DrawList::Backdrop& b = frame.backdrop();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The sides past the game's screen (a landscape window) show the same
    // colour as the screen's background, not black.
    SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect area{b.x, b.y, b.width, b.height};
    const std::vector<DrawList::Batch>& batches = frame.batches();
    const auto drawBatches = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const DrawList::Batch& batch = batches[i];
            SDL_RenderGeometry(renderer_,
                               static_cast<SDL_Texture*>(const_cast<void*>(batch.texture)),
                               reinterpret_cast<const SDL_Vertex*>(frame.vertices(batch)),
                               static_cast<int>(batch.vertexCount), frame.indices(batch),
                               static_cast<int>(batch.indexCount));
        }
    };
    std::size_t uiFrom = 0;
    if (sceneTarget_ && SDL_SetRenderTarget(renderer_, sceneTarget_) == 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetClipRect(renderer_, &sceneArea_);
        drawBatches(0, frame.sceneBatchCount());
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, sceneTarget_, nullptr, nullptr);
        uiFrom = frame.sceneBatchCount();
    }
    SDL_RenderSetClipRect(renderer_, &area);
    drawBatches(uiFrom, batches.size());
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void ScenePainter::PaintFace(const FaceItem& item, const ViewProjector& p) {
    engine::Renderer& r = *item.renderer;
    for (std::size_t slot = 0; slot < r.materialCount(); ++slot) {
        const auto material = r.sharedMaterial(slot);
        if (!material) continue;
        const float inset = item.face.flat ? SceneFaces::kSlotInset * static_cast<float>(slot) : 0;
        if (inset >= 0.5f) break;
        PaintSlot(item.face, *material, inset, p);
    }
}

void ScenePainter::PaintSlot(const WorldFace& face, const engine::Material& material, float inset,
                             const ViewProjector& p) {
    engine::Color color = material.color;
    if (color.a <= 0) return;
    color.r *= face.shade;
    color.g *= face.shade;
    color.b *= face.shade;
    const SDL_Color vertexColor = ToSdlColor(color);

    const char* property = material.GetTexture(engine::Material::kBaseMap)
                               ? engine::Material::kBaseMap
                               : engine::Material::kMainTex;
    const engine::TextureRef texture = material.GetTexture(property);
    SDL_Texture* sdlTexture = texture ? textures_.Get(*texture) : nullptr;
    const Vector2 offset = material.GetTextureOffset(property);
    const Vector2 tiling = material.GetTextureScale(property);

    const float span = 1 - 2 * inset;
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i) {
            const float u = static_cast<float>(i) / kGrid;
            const float v = static_cast<float>(j) / kGrid;
            const Vector3 world =
                face.origin + face.edgeU * (inset + span * u) + face.edgeV * (inset + span * v);
            float depth = 0;
            const SDL_FPoint at = ToPoint(p.Project(world, depth));
            if (depth < p.nearPlane) {  // crossing the camera: leave it out
                vertices_.clear();
                indices_.clear();
                return;
            }
            // Texture v runs up in the material, down in SDL.
            AddVertex(at, vertexColor, {u * tiling.x + offset.x, 1 - (v * tiling.y + offset.y)});
        }
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const int a = j * (kGrid + 1) + i;
            AddQuadIndices(a, a + 1, a + kGrid + 2, a + kGrid + 1);
        }
    Submit(sdlTexture);
}

void ScenePainter::PaintImage(const engine::Image& image, const ScreenViewport& viewport) {
    const engine::RectTransform* rt = image.rectTransform();
    const auto corners = rt->worldCorners();  // lower left, upper left, upper right, lower right
    const SDL_FPoint ll = ToPoint(viewport.ToDrawable({corners[0].x, corners[0].y}));
    const SDL_FPoint ul = ToPoint(viewport.ToDrawable({corners[1].x, corners[1].y}));
    const SDL_FPoint lr = ToPoint(viewport.ToDrawable({corners[3].x, corners[3].y}));
    const SDL_FPoint du{lr.x - ll.x, lr.y - ll.y};
    const SDL_FPoint dv{ul.x - ll.x, ul.y - ll.y};
    const SDL_Color color = ToSdlColor(image.color);
    SDL_Texture* texture = image.sprite ? textures_.Get(*image.sprite) : nullptr;
    // (u, v) across the rectangle, v up; the picture's v runs down.
    const auto add = [&](float u, float v) {
        AddVertex(Lerp2(ll, du, dv, u, v), color, {u, 1 - v});
    };

    const bool filled = image.type == engine::Image::Type::Filled;
    const float fill = filled ? image.fill() : 1.0f;
    if (fill <= 0) return;
    if (!filled || image.fillMethod != engine::Image::FillMethod::Radial360) {
        const bool vertical = filled && image.fillMethod == engine::Image::FillMethod::Vertical;
        const float uMax = vertical ? 1 : fill;
        const float vMax = vertical ? fill : 1;
        add(0, 0);
        add(0, vMax);
        add(uMax, vMax);
        add(uMax, 0);
        AddQuadIndices(0, 1, 2, 3);
        Submit(texture);
        return;
    }

    // A fan from the centre, clockwise (as seen) from straight down, each
    // spoke ending on the rectangle's edge.
    add(0.5f, 0.5f);
    const int segments = std::max(1, static_cast<int>(std::ceil(fill * kRadialSegments)));
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2 * engine::kPi * fill * static_cast<float>(s) / segments;
        const float dx = -std::sin(angle);
        const float dy = -std::cos(angle);
        const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        add(0.5f + dx * reach, 0.5f + dy * reach);
        if (s > 0) {
            indices_.push_back(0);
            indices_.push_back(s);
            indices_.push_back(s + 1);
        }
    }
    Submit(texture);
}

void ScenePainter::PaintText(const engine::Text& text, const ScreenViewport& viewport) {
    if (text.text.empty()) return;
    const engine::RectTransform* rt = text.rectTransform();
    const engine::Rect r = rt->rect();
    const engine::TextMargins& m = text.margins;
    const float innerX = r.x + m.left;
    const float innerY = r.y + m.bottom;
    const float innerW = r.width - m.left - m.right;
    const float innerH = r.height - m.top - m.bottom;

    // Rasterised at the window's scale of the canvas, not the object's: a
    // punch-scaled label is stretched, not redrawn every frame.
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * viewport.scale));
    const int wrap = innerW > 0 ? static_cast<int>(std::lround(innerW * viewport.scale)) : 0;
    const auto align = text.alignment == engine::Text::Alignment::Left ? TextCache::Align::Left
                       : text.alignment == engine::Text::Alignment::Right
                           ? TextCache::Align::Right
                           : TextCache::Align::Center;
    const TextCache::Rendered block = texts_.Get(text.text, pixelSize, wrap, align);
    if (!block.texture) return;

    const float w = static_cast<float>(block.width) / viewport.scale;
    const float h = static_cast<float>(block.height) / viewport.scale;
    const float x = align == TextCache::Align::Left    ? innerX
                    : align == TextCache::Align::Right ? innerX + innerW - w
                                                       : innerX + (innerW - w) * 0.5f;
    const float y = innerY + (innerH - h) * 0.5f;

    const engine::Transform& t = rt->transform();
    const auto drawable = [&](float lx, float ly) {
        const Vector3 s = t.TransformPoint({lx, ly, 0});
        return ToPoint(viewport.ToDrawable({s.x, s.y}));
    };
    SDL_FPoint ul = drawable(x, y + h);
    SDL_FPoint ur = drawable(x + w, y + h);
    SDL_FPoint ll = drawable(x, y);
    SDL_FPoint lr = drawable(x + w, y);
    // Upright labels land on whole pixels, so the glyphs stay sharp.
    if (std::fabs(ul.y - ur.y) < 0.01f && std::fabs(ul.x - ll.x) < 0.01f) {
        const float sx = std::round(ul.x) - ul.x;
        const float sy = std::round(ul.y) - ul.y;
        for (SDL_FPoint* q : {&ul, &ur, &ll, &lr}) {
            q->x += sx;
            q->y += sy;
        }
    }
    const SDL_Color color = ToSdlColor(text.color);
    AddVertex(ll, color, {0, 1});
    AddVertex(ul, color, {0, 0});
    AddVertex(ur, color, {1, 0});
    AddVertex(lr, color, {1, 1});
    AddQuadIndices(0, 1, 2, 3);
    Submit(block.texture);
}

void ScenePainter::AddVertex(SDL_FPoint at, SDL_Color color, SDL_FPoint uv) {
    vertices_.push_back({at.x, at.y, color.r, color.g, color.b, color.a, uv.x, uv.y});
}

void ScenePainter::AddQuadIndices(int a, int b, int c, int d) {
    for (int i : {a, b, c, a, c, d}) indices_.push_back(i);
}

// The draw list hands its vertices to SDL as they are.
static_assert(sizeof(DrawList::Vertex) == sizeof(SDL_Vertex) &&
              offsetof(DrawList::Vertex, r) == offsetof(SDL_Vertex, color) &&
              offsetof(DrawList::Vertex, u) == offsetof(SDL_Vertex, tex_coord));

void ScenePainter::Submit(SDL_Texture* texture) {
    frame_.Add(texture, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
    vertices_.clear();
    indices_.clear();
}

}  // namespace app_window
