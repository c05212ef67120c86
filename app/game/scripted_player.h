#pragma once
#include <deque>
#include <optional>

#include "engine/loop/world.h"
#include "scenes/game_scene.h"

namespace app {

/// Plays the game headless the way a finger would: an input backend that,
/// before each frame, presses, drags and releases the world's pointer on
/// the buttons and cards of the game scene. Mostly right answers, some wrong
/// ones, so levels are both won and lost.
class ScriptedPlayer {
  public:
    /// `rightAnswerChance` in [0, 1]; draws come from the global generator.
    explicit ScriptedPlayer(float rightAnswerChance = 0.75f)
        : rightAnswerChance_(rightAnswerChance) {}

    /// The game scene just built: what to press from now on.
    void Attach(const scenes::GameSceneObjects& objects) { objects_ = objects; }

    /// Feeds this frame's input. Call before world.Step().
    void BeforeFrame(engine::World& world);

  private:
    struct Action {
        enum Kind { Press, Move, Release, Wait } kind;
        engine::Vector2 at;
    };
    void Plan(engine::World& world);
    void Tap(engine::Vector2 at);
    void Swipe(engine::Vector2 from, float dx);
    void Wait(int frames);
    static std::optional<engine::Vector2> CentreOf(const engine::Ref<engine::Button>& button);

    float rightAnswerChance_;
    std::optional<scenes::GameSceneObjects> objects_;
    std::deque<Action> actions_;
};

}  // namespace app
