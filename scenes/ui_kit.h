#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

// Small builders for the screens of the game scene. Every element is placed
// by one anchor point of its parent's rectangle (a fraction, (0.5, 1) is the
// top centre), an offset from it in pixels and a size, so a screen reads as a
// list of "what, where, how big". Decorations never catch the pointer: only
// buttons and sliders are ray cast targets, so a label drawn over a button
// cannot swallow its press.
namespace scenes::ui {

// Anchor points used by the screens.
inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kTop{0.5f, 1.0f};
inline constexpr engine::Vector2 kBottom{0.5f, 0.0f};
inline constexpr engine::Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr engine::Vector2 kTopRight{1.0f, 1.0f};
inline constexpr engine::Vector2 kBottomLeft{0.0f, 0.0f};
inline constexpr engine::Vector2 kBottomRight{1.0f, 0.0f};

// The game's palette.
inline constexpr engine::Color kInk{0.11f, 0.12f, 0.16f, 1};
inline constexpr engine::Color kPaper{0.98f, 0.97f, 0.93f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kGold{1.0f, 0.8f, 0.25f, 1};
inline constexpr engine::Color kYes{0.27f, 0.74f, 0.38f, 1};
inline constexpr engine::Color kNo{0.88f, 0.3f, 0.3f, 1};
inline constexpr engine::Color kPlayer{0.25f, 0.55f, 0.95f, 1};
inline constexpr engine::Color kRival{0.9f, 0.35f, 0.35f, 1};
inline constexpr engine::Color kButton{0.98f, 0.62f, 0.18f, 1};
inline constexpr engine::Color kDim{0.04f, 0.05f, 0.09f, 0.55f};
/// YES and NO as words on a card's paper: darker than kYes and kNo, so that
/// they stand out from it (at least 4.5:1).
inline constexpr engine::Color kYesStamp{0.08f, 0.47f, 0.2f, 1};
inline constexpr engine::Color kNoStamp{0.72f, 0.12f, 0.12f, 1};

/// The smallest font size of any label: 12 points where the layout screen
/// is smallest, on a 360-point phone (its 1080 pixels span 360 points). A
/// button's or switch's smallest side there, 44 points, is 132 pixels.
inline constexpr float kSmallestFont = 36;

/// A root screen canvas over the screen's safe area (already fitted to it),
/// drawn above canvases of lower `sortingOrder`.
engine::Object& Screen(engine::Scene& scene, const std::string& name, int sortingOrder);

/// An element at `anchor` of the parent's rectangle, its centre `offset`
/// pixels away from it.
engine::RectTransform& Place(engine::Object& parent, const std::string& name,
                             engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);
/// An element covering the parent's rectangle.
engine::RectTransform& Fill(engine::Object& parent, const std::string& name);

/// A picture (or a plain colour when `sprite` is empty) that is not a ray cast target.
engine::Image& AddImage(engine::Object& object, engine::Color color,
                        const std::string& sprite = {});
/// A label that is not a ray cast target.
engine::Text& AddText(engine::Object& object, const std::string& text, float fontSize,
                      engine::Color color);

engine::Image& Picture(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                       engine::Vector2 offset, engine::Vector2 size, engine::Color color,
                       const std::string& sprite = {});
engine::Text& Label(engine::Object& parent, const std::string& name, const std::string& text,
                    float fontSize, engine::Vector2 anchor, engine::Vector2 offset,
                    engine::Vector2 size, engine::Color color = kWhite);

/// A button: a coloured plate (the ray cast target) with a caption.
engine::Button& MakeButton(engine::Object& parent, const std::string& name,
                           const std::string& caption, float fontSize, engine::Vector2 anchor,
                           engine::Vector2 offset, engine::Vector2 size,
                           engine::Color plate = kButton);

/// A horizontal slider: a track (the ray cast target), a fill and a handle.
engine::Slider& MakeSlider(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 offset, engine::Vector2 size);

/// Gives the element of `part` (any component on it) its place on a
/// landscape screen: at `anchor` of its parent, `offset` from it, `size`
/// big (its portrait size when left at zero).
void Landscape(const engine::Component& part, engine::Vector2 anchor, engine::Vector2 offset,
               engine::Vector2 size = {});

/// An emoji picture for a sprite, an image or a material ("emoji:" + emoji).
engine::TextureRef Emoji(const std::string& textureName);

}  // namespace scenes::ui
