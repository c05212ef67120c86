#include "app/web/test_probe.h"

#include <cstdio>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/game_flow/game_state_factory.h"
#include "game/game_flow/game_state_manager.h"
#include "game/quiz/swipeable.h"

namespace app_web {
namespace {

// Far past the distance at which a released card counts as answered.
constexpr float kSwipeDistance = 420;

std::optional<engine::Vector2> CentreOf(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.Get();
    if (!b || !b->isActiveAndEnabled()) return std::nullopt;
    auto* rect = b->object().GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->screenRect().center();
}

std::string Line(const std::string& state, const char* action, engine::Vector2 at = {},
                 float dx = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  R"({"state":"%s","action":"%s","x":%.1f,"y":%.1f,"dx":%.1f})", state.c_str(),
                  action, static_cast<double>(at.x), static_cast<double>(at.y),
                  static_cast<double>(dx));
    return buffer;
}

}  // namespace

std::string TestProbe::Next(engine::World& world) const {
    const GameStateManager* states = objects_ ? objects_->states.Get() : nullptr;
    if (!states) return Line("NONE", "wait");
    const GameStates state = states->GetCurrentGameState();
    const std::string name = Dovra::GameStatesFactory::ToString(state);
    const auto tap = [&](const engine::Ref<engine::Button>& b) {
        const auto at = CentreOf(b);
        return at ? Line(name, "tap", *at) : Line(name, "wait");
    };
    switch (state) {
        case GameStates::MAIN_MENU:
            return tap(objects_->playButton);
        case GameStates::BETTING:
            return tap(objects_->betButton);
        case GameStates::LEVEL_COMPLETE:
            return tap(objects_->nextButton);
        case GameStates::LEVEL_FAIL:
            return tap(objects_->retryButton);
        case GameStates::PLAYING: {
            // The touchable card is the one a ray from the camera hits.
            engine::Camera* camera = objects_->camera.Get();
            if (!camera) break;
            const auto width = static_cast<float>(world.screen().width);
            const auto height = static_cast<float>(world.screen().height);
            for (float y : {0.5f, 0.45f, 0.55f, 0.4f, 0.6f}) {
                const engine::Vector2 at{width / 2, height * y};
                auto hit = engine::Physics::Raycast(world, camera->ScreenPointToRay(at));
                if (!hit || !hit->collider) continue;
                const auto* card = hit->collider->object().GetComponent<Swipeable>();
                if (!card) continue;
                return Line(name, "swipe", at, card->Answer() ? kSwipeDistance : -kSwipeDistance);
            }
            break;
        }
        default:
            break;
    }
    return Line(name, "wait");
}

}  // namespace app_web
