#include "app/game/headless_demo.h"

#include <cstdio>
#include <memory>

#include "engine/loop/world.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_dependency.h"
#include "game/game_flow/game_state_manager.h"

namespace app {
namespace {

using Dovra::GameStatesFactory::GameStateController;
using Dovra::GameStatesFactory::GameStateDataScriptable;
using Dovra::GameStatesFactory::GameStateDependency;
using Dovra::GameStatesFactory::ToString;

/// Prints every state the game enters, with the game time.
class StateTrail : public GameStateDependency {
  public:
    void OnStateChangeCallback(GameStates state) override {
        std::printf("%6.2f s  %s\n", world().time().time, ToString(state).c_str());
    }
};

/// Stands in for the player: walks one level after another.
class DemoDirector : public engine::Component {
  protected:
    void OnStart() override { StartRoutine(Play()); }

  private:
    engine::Routine Play() {
        static constexpr GameStates kRoad[] = {GameStates::CATEGORY, GameStates::BETTING,
                                               GameStates::PLAYING, GameStates::LEVEL_COMPLETE};
        for (int level = 0;; ++level) {
            for (GameStates s : kRoad) {
                co_await engine::WaitSeconds{0.5};
                if (auto* manager = GameStateManager::Instance.Get()) manager->ChangeState(s);
            }
        }
    }
};

}  // namespace

int RunHeadlessDemo(double seconds) {
    engine::World world;
    auto record = std::make_unique<GameStateDataScriptable>();
    world.RegisterScene(1, "GameScene", [&](engine::Scene& scene) {
        auto& flow = scene.CreateObject("GameFlow");
        flow.AddComponent<GameStateController>()->GameStateData = record.get();
        flow.AddComponent<GameStateManager>();
        scene.CreateObject("StateTrail").AddComponent<StateTrail>();
        scene.CreateObject("Director").AddComponent<DemoDirector>();
    });
    world.LoadSceneNow(1);
    constexpr float kFrame = 1.0f / 60.0f;
    while (world.time().time < seconds) world.Step(kFrame);
    return 0;
}

}  // namespace app
