#include "app/game/scripted_player.h"

#include "engine/loop/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/game_flow/game_state_manager.h"
#include "game/quiz/swipeable.h"

namespace app {
namespace {
constexpr int kThinkFrames = 40;  // a human pause between steps (2/3 s)
constexpr int kSwipeFrames = 12;
constexpr float kSwipeDistance = 420;  // well past the release threshold
}  // namespace

void ScriptedPlayer::BeforeFrame(engine::World& world) {
    if (actions_.empty()) Plan(world);
    engine::Input& input = world.input();
    if (!actions_.empty()) {
        Run(actions_.front());
        actions_.pop_front();
        while (!actions_.empty() && actions_.front().withPrevious) {
            Run(actions_.front());
            actions_.pop_front();
        }
    }
    feed_.SetScreen(world.screen());
    feed_.Apply(input);
}

void ScriptedPlayer::Run(const Action& a) {
    switch (a.kind) {
        case Action::Press:
            feed_.MouseDown(a.at);
            break;
        case Action::Move:
            feed_.MouseMove(a.at);
            break;
        case Action::Release:
            feed_.MouseUp(a.at);
            break;
        case Action::Wait:
            break;
        case Action::FingerPress:
            feed_.FingerDown(a.finger, a.at);
            break;
        case Action::FingerMove:
            feed_.FingerMove(a.finger, a.at);
            break;
        case Action::FingerRelease:
            feed_.FingerUp(a.finger, a.at);
            break;
    }
}

void ScriptedPlayer::FingerDown(int finger, engine::Vector2 at) {
    if (finger < 0 || finger >= kFingerSlots) return;
    planned_[static_cast<std::size_t>(finger)] = at;
    actions_.push_back({Action::FingerPress, at, finger});
}

void ScriptedPlayer::FingerUp(int finger) {
    if (finger < 0 || finger >= kFingerSlots) return;
    actions_.push_back({Action::FingerRelease, planned_[static_cast<std::size_t>(finger)], finger});
}

void ScriptedPlayer::MoveFingers(std::initializer_list<std::pair<int, engine::Vector2>> goals,
                                 int frames) {
    std::array<engine::Vector2, kFingerSlots> from = planned_;
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        bool first = true;
        for (const auto& [finger, to] : goals) {
            if (finger < 0 || finger >= kFingerSlots) continue;
            const engine::Vector2 start = from[static_cast<std::size_t>(finger)];
            actions_.push_back({Action::FingerMove, start + (to - start) * t, finger, !first});
            first = false;
        }
    }
    for (const auto& [finger, to] : goals)
        if (finger >= 0 && finger < kFingerSlots) planned_[static_cast<std::size_t>(finger)] = to;
}

void ScriptedPlayer::Pinch(engine::Vector2 centre, float fromApart, float toApart, int frames) {
    FingerDown(0, {centre.x - fromApart / 2, centre.y});
    FingerDown(1, {centre.x + fromApart / 2, centre.y});
    MoveFingers({{0, {centre.x - toApart / 2, centre.y}}, {1, {centre.x + toApart / 2, centre.y}}},
                frames);
    FingerUp(1);
    FingerUp(0);
}

void ScriptedPlayer::Plan(engine::World& world) {
    Wait(kThinkFrames);
    if (!objects_) return;
    const GameStateManager* states = objects_->states.Get();
    if (!states) return;
    auto tap = [this](const engine::Ref<engine::Button>& b) {
        if (auto at = CentreOf(b)) Tap(*at);
    };
    switch (states->GetCurrentGameState()) {
        case GameStates::MAIN_MENU:
            tap(objects_->playButton);
            break;
        case GameStates::BETTING:
            tap(objects_->betButton);
            break;
        case GameStates::LEVEL_COMPLETE:
            tap(objects_->nextButton);
            break;
        case GameStates::LEVEL_FAIL:
            tap(objects_->retryButton);
            break;
        case GameStates::PLAYING: {
            // The touchable card is the one a ray from the camera hits.
            engine::Camera* camera = objects_->camera.Get();
            if (!camera) break;
            const engine::Vector2 centre{static_cast<float>(world.screen().width / 2),
                                         static_cast<float>(world.screen().height / 2)};
            for (float y : {0.5f, 0.45f, 0.55f, 0.4f, 0.6f}) {
                const engine::Vector2 at{centre.x, static_cast<float>(world.screen().height) * y};
                auto hit = engine::Physics::Raycast(world, camera->ScreenPointToRay(at));
                if (!hit || !hit->collider) continue;
                auto* card = hit->collider->object().GetComponent<Swipeable>();
                if (!card) continue;
                const float chance =
                    cardChance ? cardChance(*card, rightAnswerChance_) : rightAnswerChance_;
                const bool right = engine::Random::Value() < chance;
                const bool yes = card->Answer() == right;
                Swipe(at, yes ? kSwipeDistance : -kSwipeDistance);
                break;
            }
            break;
        }
        default:
            break;  // the roulette and the wheel move on by themselves
    }
}

void ScriptedPlayer::Tap(engine::Vector2 at) {
    actions_.push_back({Action::Press, at});
    actions_.push_back({Action::Release, at});
}

void ScriptedPlayer::Swipe(engine::Vector2 from, float dx) {
    actions_.push_back({Action::Press, from});
    for (int i = 1; i <= kSwipeFrames; ++i)
        actions_.push_back(
            {Action::Move, {from.x + dx * static_cast<float>(i) / kSwipeFrames, from.y}});
    actions_.push_back({Action::Release, {from.x + dx, from.y}});
}

void ScriptedPlayer::Wait(int frames) {
    for (int i = 0; i < frames; ++i) actions_.push_back({Action::Wait, {}});
}

std::optional<engine::Vector2> ScriptedPlayer::CentreOf(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.Get();
    if (!b || !b->isActiveAndEnabled()) return std::nullopt;
    auto* rect = b->object().GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->screenRect().center();
}

}  // namespace app
