#include "app/web/screen_mirror.h"

#include <string_view>

#include "app/scenario/scene_queries.h"
#include "engine/base/json.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/quiz/swipeable.h"

namespace app_web {
namespace {

// The first shown, non-empty text on the element or below it.
std::string CaptionOf(const engine::Component& element) {
    std::vector<engine::Text*> texts;
    element.object().GetComponentsInChildren(texts, false);
    for (const engine::Text* text : texts)
        if (text->isActiveAndEnabled() && !text->text.empty()) return text->text;
    return {};
}

// The shown text of the first label whose object is called `name`.
std::string LabelNamed(const engine::World& world, const char* name) {
    const engine::Scene* scene = world.activeScene();
    if (!scene) return {};
    for (const engine::Text* text : scene->FindComponents<engine::Text>())
        if (text->isActiveAndEnabled() && text->object().name() == name) return text->text;
    return {};
}

// An object's name as words: "HapticButton" reads "Haptic", "GoToLevel"
// "Go To Level".
std::string Words(std::string name) {
    constexpr std::string_view kSuffix = "Button";
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
        name.resize(name.size() - kSuffix.size());
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool upper = name[i] >= 'A' && name[i] <= 'Z';
        const bool afterLower = i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z';
        if (upper && afterLower) out += ' ';
        out += name[i];
    }
    return out;
}

// The card's material slot that holds its picture (the deck's cards have
// their frame in slot 0 and the picture in slot 2).
constexpr std::size_t kCardPictureSlot = 2;
constexpr std::string_view kEmojiPrefix = "emoji:";

// The picture on a card as a screen reader reads it: an emoji picture is
// the emoji itself; any other is known by its name.
std::string PictureOf(const Swipeable& card) {
    auto* renderer = card.object().GetComponentInChildren<engine::Renderer>();
    if (!renderer || renderer->materialCount() <= kCardPictureSlot) return {};
    const auto material = renderer->sharedMaterial(kCardPictureSlot);
    const engine::TextureRef texture =
        material ? material->GetTexture(engine::Material::kBaseMap) : nullptr;
    if (!texture) return {};
    const std::string& name = texture->name;
    return name.starts_with(kEmojiPrefix) ? name.substr(kEmojiPrefix.size()) : name;
}

}  // namespace

std::string ScreenMirror::NameOf(const engine::Button& button) {
    std::string caption = CaptionOf(button);
    const std::string& name = button.accessibleName;
    if (!name.empty() && !caption.empty() && caption != name) return name + ": " + caption;
    if (!name.empty()) return name;
    if (!caption.empty()) return caption;
    return Words(button.object().name());
}

bool ScreenMirror::Build(engine::World& world) {
    buttons_.clear();
    engine::json::Document mirror;
    mirror.SetObject();
    auto& a = mirror.GetAllocator();
    engine::json::Value names(rapidjson::kArrayType);
    std::vector<engine::Button*> all;
    if (const engine::Scene* scene = world.activeScene())
        all = scene->FindComponents<engine::Button>();
    for (engine::Button* button : world.keptScene().FindComponents<engine::Button>())
        all.push_back(button);
    for (engine::Button* button : all) {
        // Only what a finger could press now: a button under the settings'
        // dimming or off the screen is not offered.
        if (!button->IsInteractable() || !scenario::ReceivesPressAtCentre(world, *button)) continue;
        buttons_.emplace_back(button);
        names.PushBack(engine::json::String(NameOf(*button), mirror), a);
    }
    const Swipeable* card = objects_ ? scenario::TouchableCard(*objects_) : nullptr;
    mirror.AddMember("buttons", names, a);
    mirror.AddMember("answer", card != nullptr, a);
    mirror.AddMember("card", engine::json::String(card ? PictureOf(*card) : std::string(), mirror),
                     a);
    mirror.AddMember("question", engine::json::String(LabelNamed(world, "Question"), mirror), a);
    mirror.AddMember("result", engine::json::String(LabelNamed(world, "Result"), mirror), a);
    // Compact, keys sorted; a byte that is not UTF-8 is written as U+FFFD.
    std::string now = engine::json::Write(mirror, {engine::json::KeyOrder::Sorted, 0});
    if (now == json_) return false;
    json_ = std::move(now);
    return true;
}

bool ScreenMirror::Press(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return false;
    engine::Button* button = buttons_[static_cast<std::size_t>(index)].Get();
    if (!button || !button->IsInteractable()) return false;
    button->Click();
    return true;
}

}  // namespace app_web
