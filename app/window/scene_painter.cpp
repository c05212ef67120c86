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

SDL_FPoint ToPoint(Vector2 p) {
    return {p.x, p.y};
}

/// How many output pixels a whole texture spans, drawn from the corner
/// `origin` to `across` and `up` with a (du, dv) part of it: the longer
/// edge, so a picture seen at a slant is still rasterised sharp along it.
float ShownPixels(Vector2 origin, Vector2 across, Vector2 up, float du = 1, float dv = 1) {
    return std::max((across - origin).Length() / std::max(0.01f, std::abs(du)),
                    (up - origin).Length() / std::max(0.01f, std::abs(dv)));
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

bool ScenePainter::Paint(engine::World& world, const frontend::ScreenViewport& viewport,
                         bool force) {
    list_.Build(world, viewport, sceneScale_);
    frame_.Clear();
    textures_.NewFrame();
    const frontend::DrawList::Backdrop& b = list_.backdrop();
    const SDL_Rect area{static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y)),
                        static_cast<int>(std::lround(b.width)),
                        static_cast<int>(std::lround(b.height))};
    const SDL_Color background = ToSdlColor(b.color);
    frame_.SetBackdrop({area.x, area.y, area.w, area.h, background.r, background.g, background.b});
    const float s = list_.sceneScale();
    sceneArea_ = {static_cast<int>(std::lround(b.x * s)), static_cast<int>(std::lround(b.y * s)),
                  static_cast<int>(std::lround(b.width * s)),
                  static_cast<int>(std::lround(b.height * s))};

    bool sceneEnded = false;
    for (const frontend::DrawList::Item& item : list_.items()) {
        const auto at = static_cast<std::size_t>(item.index);
        if (item.kind != frontend::DrawList::Kind::Face && !sceneEnded) {
            frame_.EndScene();
            sceneEnded = true;
        }
        switch (item.kind) {
            case frontend::DrawList::Kind::Face:
                PaintFace(list_.faces()[at]);
                break;
            case frontend::DrawList::Kind::Image:
                PaintImage(list_.images()[at]);
                break;
            case frontend::DrawList::Kind::Label:
                PaintLabel(list_.labels()[at], viewport);
                break;
        }
    }

    if (!sceneEnded) frame_.EndScene();

    // A label texture dropped since the shown frame may have left its
    // address to another label: equal addresses prove nothing then.
    const bool texturesKept = texts_.dropped() == droppedWhenShown_;
    if (!force && texturesKept && frame_.SameAs(shown_)) return false;
    Draw(frame_);
    std::swap(frame_, shown_);
    droppedWhenShown_ = texts_.dropped();
    return true;
}

void ScenePainter::Draw(const VertexBatches& frame) {
    const VertexBatches::Backdrop& b = frame.backdrop();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The sides past the game's screen (a landscape window) show the same
    // colour as the screen's background, not black.
    SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect area{b.x, b.y, b.width, b.height};
    const std::vector<VertexBatches::Batch>& batches = frame.batches();
    const auto drawBatches = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const VertexBatches::Batch& batch = batches[i];
            SDL_RenderGeometry(renderer_,
                               static_cast<SDL_Texture*>(const_cast<void*>(batch.texture)),
                               reinterpret_cast<const SDL_Vertex*>(frame.vertices(batch)),
                               static_cast<int>(batch.vertexCount), frame.indices(batch),
                               static_cast<int>(batch.indexCount));
        }
    };
    // Below full render scale the scene goes to its own smaller target,
    // which is then stretched over the window under the UI.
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

void ScenePainter::PaintFace(const frontend::DrawList::Face& face) {
    constexpr int g = frontend::DrawList::kFaceGrid;
    const float shown = ShownPixels(face.point(0, 0), face.point(g, 0), face.point(0, g),
                                    face.uvScale.x, face.uvScale.y);
    SDL_Texture* texture = face.texture ? textures_.Get(*face.texture, shown) : nullptr;
    const SDL_Color color = ToSdlColor(face.color);
    for (int j = 0; j <= g; ++j)
        for (int i = 0; i <= g; ++i) {
            const float u = static_cast<float>(i) / g;
            const float v = static_cast<float>(j) / g;
            // Texture v runs up in the material, down in SDL.
            AddVertex(
                ToPoint(face.point(i, j)), color,
                {u * face.uvScale.x + face.uvOffset.x, 1 - (v * face.uvScale.y + face.uvOffset.y)});
        }
    for (int j = 0; j < g; ++j)
        for (int i = 0; i < g; ++i) {
            const int a = j * (g + 1) + i;
            AddQuadIndices(a, a + 1, a + g + 2, a + g + 1);
        }
    Submit(texture);
}

void ScenePainter::PaintImage(const frontend::DrawList::Image& image) {
    const SDL_Color color = ToSdlColor(image.color);
    SDL_Texture* texture =
        image.texture ? textures_.Get(*image.texture,
                                      ShownPixels(image.At(0, 0), image.At(1, 0), image.At(0, 1)))
                      : nullptr;
    // (u, v) across the rectangle, v up; the picture's v runs down.
    const auto add = [&](float u, float v) {
        AddVertex(ToPoint(image.At(u, v)), color, {u, 1 - v});
    };
    if (image.radialFill < 0) {
        add(0, 0);
        add(0, image.vMax);
        add(image.uMax, image.vMax);
        add(image.uMax, 0);
        AddQuadIndices(0, 1, 2, 3);
        Submit(texture);
        return;
    }

    add(0.5f, 0.5f);
    const int segments = image.FanSegments();
    for (int s = 0; s <= segments; ++s) {
        const engine::Vector2 uv = image.FanSpoke(s);
        add(uv.x, uv.y);
        if (s > 0) {
            indices_.push_back(0);
            indices_.push_back(s);
            indices_.push_back(s + 1);
        }
    }
    Submit(texture);
}

void ScenePainter::PaintLabel(const frontend::DrawList::Label& label,
                              const frontend::ScreenViewport& viewport) {
    const engine::Rect& inner = label.inner;
    // Rasterised at the window's scale of the canvas, not the object's: a
    // punch-scaled label is stretched, not redrawn every frame.
    const int pixelSize = static_cast<int>(std::lround(label.pixelSize));
    const int wrap =
        inner.width > 0 ? static_cast<int>(std::lround(inner.width * viewport.scale)) : 0;
    const auto align = label.alignment == engine::Text::Alignment::Left ? TextCache::Align::Left
                       : label.alignment == engine::Text::Alignment::Right
                           ? TextCache::Align::Right
                           : TextCache::Align::Center;
    const TextCache::Rendered block = texts_.Get(*label.text, pixelSize, wrap, align);
    if (!block.texture) return;

    const float w = static_cast<float>(block.width) / viewport.scale;
    const float h = static_cast<float>(block.height) / viewport.scale;
    const float x = align == TextCache::Align::Left    ? inner.x
                    : align == TextCache::Align::Right ? inner.x + inner.width - w
                                                       : inner.x + (inner.width - w) * 0.5f;
    const float y = inner.y + (inner.height - h) * 0.5f;

    const auto drawable = [&](float lx, float ly) { return ToPoint(label.ToDrawable(lx, ly)); };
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
    const SDL_Color color = ToSdlColor(label.color);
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
static_assert(sizeof(VertexBatches::Vertex) == sizeof(SDL_Vertex) &&
              offsetof(VertexBatches::Vertex, r) == offsetof(SDL_Vertex, color) &&
              offsetof(VertexBatches::Vertex, u) == offsetof(SDL_Vertex, tex_coord));

void ScenePainter::Submit(SDL_Texture* texture) {
    frame_.Add(texture, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
    vertices_.clear();
    indices_.clear();
}

}  // namespace app_window
