/*
 * Answers questions about the running game for the script's actions and checks: which texts and
 * controls are live, where they are on the screen, whether a press would reach them, and how the
 * deck and the game state stand. Nothing is cached, so each call looks at the scenes or the deck
 * afresh, and the pointers handed out carry no ownership. A missing scene object gives a plain
 * answer (null, zero, a fixed text) and not an error.
 */
#include "app/scenario/scene_queries.h"

#include "engine/physics/box_collider.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raycast.h"
#include "game/duel/score_manager.h"
#include "game/game_flow/game_state_manager.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"

namespace scenario {
namespace {

// Searches the active scene, if there is one, and then the kept scene. Filtering comes last so
// that components of both pass the same test.
template <class T>
std::vector<T*> LiveComponents(const engine::World& world) {
    std::vector<T*> out;
    if (const engine::Scene* active = world.activeScene()) out = active->FindComponents<T>();
    // The cast is there to call keptScene() from a query that takes a const world; the loop only
    // collects pointers.
    for (T* t : const_cast<engine::World&>(world).keptScene().FindComponents<T>()) out.push_back(t);
    std::erase_if(out, [](const T* t) { return !t->isActiveAndEnabled(); });
    return out;
}

// A text shown on the element's object or below it reads `name`.
bool ShowsText(const engine::Component& element, const std::string& name) {
    std::vector<engine::Text*> texts;
    element.object().GetComponentsInChildren(texts, false);
    // The match is exact: `Play` does not find a button reading `Play again`.
    for (const engine::Text* text : texts)
        if (text->isActiveAndEnabled() && text->text == name) return true;
    return false;
}

// The accessible name finds controls that show no text. A control matching both ways is listed
// once, but several controls may share a name, and the caller has to deal with that.
template <class T>
std::vector<T*> Named(const engine::World& world, const std::string& name) {
    std::vector<T*> out;
    for (T* control : LiveComponents<T>(world))
        if (control->accessibleName == name || ShowsText(*control, name)) out.push_back(control);
    return out;
}

}  // namespace

// Equal texts on different objects each get an entry, and empty texts are kept.
std::vector<std::string> ActiveLabels(const engine::World& world) {
    std::vector<std::string> out;
    for (const engine::Text* text : LiveComponents<engine::Text>(world)) out.push_back(text->text);
    return out;
}

std::vector<engine::Button*> ButtonsNamed(const engine::World& world, const std::string& name) {
    return Named<engine::Button>(world, name);
}

std::vector<engine::InputField*> FieldsNamed(const engine::World& world, const std::string& name) {
    return Named<engine::InputField>(world, name);
}

engine::Rect ScreenRectOf(const engine::Component& element) {
    const auto* rect = element.object().GetComponent<engine::RectTransform>();
    return rect ? rect->screenRect() : engine::Rect{};
}

engine::Vector2 CentreOf(const engine::Component& element) {
    return ScreenRectOf(element).center();
}

bool ReceivesPressAtCentre(engine::World& world, const engine::Component& element) {
    const engine::Vector2 centre = CentreOf(element);
    const engine::Rect screen{0, 0, static_cast<float>(world.screen().width),
                              static_cast<float>(world.screen().height)};
    // A centre outside the screen is refused before the raycast, even if part of the element is
    // visible.
    if (!screen.Contains(centre)) return false;
    const engine::Graphic* top = engine::UI::Raycast(world, centre);
    // The topmost graphic may be a child, such as the label on a button. A panel lying over the
    // centre belongs to another branch and makes this false.
    return top && top->transform().IsChildOf(element.transform());
}

Swipeable* TouchableCard(const scenes::GameSceneObjects& game) {
    const SwipeManager* deck = game.deck.Get();
    if (!deck) return nullptr;
    Swipeable* found = nullptr;
    for (const auto& card : deck->SwipeableList()) {
        if (!card) continue;
        const auto* collider = card->object().GetComponent<engine::BoxCollider>();
        if (!collider || !collider->enabled() || !card->object().activeInHierarchy()) continue;
        // A second touchable card makes the answer ambiguous, so none is returned instead of the
        // first in the list.
        if (found) return nullptr;
        found = card.Get();
    }
    return found;
}

int CardsLeft(const scenes::GameSceneObjects& game) {
    const SwipeManager* deck = game.deck.Get();
    if (!deck) return 0;
    int dealt = 0;
    for (const auto& card : deck->SwipeableList())
        if (card) ++dealt;
    // The deck keeps a card in its list until the level ends; the score
    // keeper counts every accepted swipe of the level.
    const ScoreManager* score = game.score.Get();
    const int answered = score ? score->CurrentCorrectAnswer() + score->CurrentWrongAnswer() : 0;
    // With 10 cards dealt, 3 right and 2 wrong answers, 5 are left. The test keeps the result from
    // going below zero if the score counts more answers than the list has cards.
    return dealt > answered ? dealt - answered : 0;
}

// Gives the card's position in screen coordinates, dropping the depth. Without a camera the result
// is a default vector, which the caller cannot tell from a real position.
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

// Comparing scenes makes sure the state manager belongs to the scene now active; a started manager
// in another scene does not count.
bool GameSceneStarted(const engine::World& world, const scenes::GameSceneObjects* game) {
    const GameStateManager* states = game ? game->states.Get() : nullptr;
    return states && states->IsStarted() && world.activeScene() == states->object().scene();
}

}  // namespace scenario
