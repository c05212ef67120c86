#include "scenes/ui_kit.h"

#include "engine/scene/scene.h"
#include "scenes/landscape_place.h"

namespace scenes::ui {

namespace {

constexpr int kEmojiPixels = 128;

}  // namespace

engine::TextureRef Emoji(const std::string& textureName) {
    return engine::MakeTexture(textureName, kEmojiPixels, kEmojiPixels);
}

void Landscape(const engine::Component& part, engine::Vector2 anchor, engine::Vector2 offset,
               engine::Vector2 size) {
    engine::Object& object = part.object();
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return;
    auto* place = object.AddComponent<LandscapePlace>();
    place->portrait = {rect->anchorMin, rect->anchoredPosition(), rect->sizeDelta};
    place->landscape = {anchor, offset, size.x > 0 && size.y > 0 ? size : rect->sizeDelta};
}

engine::Object& Screen(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::Object& root = scene.CreateObject(name);
    engine::Canvas& canvas = engine::AddScreenCanvas(root);
    canvas.sortingOrder = sortingOrder;
    // Buttons and labels anchored to an edge stay clear of a notch or a
    // home bar.
    canvas.fitSafeArea = true;
    // Placed now, so that children laid out below see the screen's rectangle.
    canvas.FitToScreen();
    return root;
}

engine::RectTransform& Place(engine::Object& parent, const std::string& name,
                             engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
    engine::Object& object = parent.CreateChild(name);
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(offset);
    return *rect;
}

engine::RectTransform& Fill(engine::Object& parent, const std::string& name) {
    engine::Object& object = parent.CreateChild(name);
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->SetAnchoredPosition({0, 0});
    return *rect;
}

engine::Image& AddImage(engine::Object& object, engine::Color color, const std::string& sprite) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    if (!sprite.empty()) image->sprite = Emoji(sprite);
    return *image;
}

engine::Text& AddText(engine::Object& object, const std::string& text, float fontSize,
                      engine::Color color) {
    auto* label = object.AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return *label;
}

engine::Image& Picture(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                       engine::Vector2 offset, engine::Vector2 size, engine::Color color,
                       const std::string& sprite) {
    return AddImage(Place(parent, name, anchor, offset, size).object(), color, sprite);
}

engine::Text& Label(engine::Object& parent, const std::string& name, const std::string& text,
                    float fontSize, engine::Vector2 anchor, engine::Vector2 offset,
                    engine::Vector2 size, engine::Color color) {
    return AddText(Place(parent, name, anchor, offset, size).object(), text, fontSize, color);
}

engine::Button& MakeButton(engine::Object& parent, const std::string& name,
                           const std::string& caption, float fontSize, engine::Vector2 anchor,
                           engine::Vector2 offset, engine::Vector2 size, engine::Color plate) {
    engine::Object& object = Place(parent, name, anchor, offset, size).object();
    AddImage(object, plate).raycastTarget = true;
    auto* button = object.AddComponent<engine::Button>();
    if (!caption.empty()) AddText(Fill(object, "Caption").object(), caption, fontSize, kInk);
    return *button;
}

engine::Slider& MakeSlider(engine::Object& parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 offset, engine::Vector2 size) {
    engine::Object& object = Place(parent, name, anchor, offset, size).object();
    AddImage(object, {1, 1, 1, 0.25f}).raycastTarget = true;
    auto* slider = object.AddComponent<engine::Slider>();

    engine::RectTransform& fill = Fill(object, "Fill");
    AddImage(fill.object(), kGold);
    slider->fillRect = &fill;

    engine::RectTransform& handle =
        Place(object, "Handle", {0, 0.5f}, {0, 0}, {size.y * 1.6f, size.y * 1.6f});
    AddImage(handle.object(), kWhite, "emoji:🪙");
    slider->handleRect = &handle;
    return *slider;
}

}  // namespace scenes::ui
