#include "app/scenario/scene_queries.h"

#include "engine/physics/box_collider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_flow/game_state_manager.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"

namespace scenario {
namespace {

template <class T>
std::vector<T*> LiveComponents(const engine::World& world) {
    std::vector<T*> out;
    if (const engine::Scene* active = world.activeScene()) out = active->FindComponents<T>();
    for (T* t : const_cast<engine::World&>(world).keptScene().FindComponents<T>()) out.push_back(t);
    std::erase_if(out, [](const T* t) { return !t->isActiveAndEnabled(); });
    return out;
}

}  // namespace

std::vector<std::string> ActiveLabels(const engine::World& world) {
    std::vector<std::string> out;
    for (const engine::Text* text : LiveComponents<engine::Text>(world)) out.push_back(text->text);
    return out;
}

std::vector<engine::Button*> ButtonsLabelled(const engine::World& world, const std::string& label) {
    std::vector<engine::Button*> out;
    for (engine::Button* button : LiveComponents<engine::Button>(world)) {
        if (!button->IsInteractable()) continue;
        std::vector<engine::Text*> texts;
        button->object().GetComponentsInChildren(texts, false);
        for (const engine::Text* text : texts)
            if (text->isActiveAndEnabled() && text->text == label) {
                out.push_back(button);
                break;
            }
    }
    return out;
}

engine::Vector2 CentreOf(const engine::Component& element) {
    const auto* rect = element.object().GetComponent<engine::RectTransform>();
    return rect ? rect->screenRect().center() : engine::Vector2{};
}

Swipeable* TouchableCard(const scenes::GameSceneObjects& game) {
    const SwipeManager* deck = game.deck.Get();
    if (!deck) return nullptr;
    Swipeable* found = nullptr;
    for (const auto& card : deck->SwipeableList()) {
        if (!card) continue;
        const auto* collider = card->object().GetComponent<engine::BoxCollider>();
        if (!collider || !collider->enabled() || !card->object().activeInHierarchy()) continue;
        if (found) return nullptr;
        found = card.Get();
    }
    return found;
}

engine::Vector2 OnScreen(const scenes::GameSceneObjects& game, const Swipeable& card) {
    const engine::Camera* camera = game.camera.Get();
    if (!camera) return {};
    const engine::Vector3 p = camera->WorldToScreenPoint(card.transform().position());
    return {p.x, p.y};
}

std::string StateName(const scenes::GameSceneObjects* game) {
    const GameStateManager* states = game ? game->states.Get() : nullptr;
    if (!states) return "no game scene";
    return Dovra::GameStatesFactory::ToString(states->GetCurrentGameState());
}

}  // namespace scenario
