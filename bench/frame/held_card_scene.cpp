#include "held_card_scene.h"

#include <unistd.h>
#include <cmath>
#include <utility>

#include "engine/loop/random.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/object.h"
#include "game/duel/score_manager.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/save_load_controller.h"
#include "game/quiz/level_events.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"

namespace bench {

HeldCardScene::HeldCardScene(content::GameContent content, const std::string& tag)
    : folder_(std::filesystem::temp_directory_path() /
              ("quizduel-bench-" + tag + "-" + std::to_string(::getpid()))),
      content_(std::move(content)) {
    std::filesystem::create_directories(folder_);
    engine::SetPersistentDataFolder(folder_.string());
    engine::Random::Seed(1);
    GameData save(0, 0, {}, {}, 0, {}, {}, 0, 0);
    save.Player.TutorialFinished = true;
    Dovra::SaveLoadManager::DataManager().SaveData(save, SaveLoadController::kFileName);

    world_.RegisterScene(
        scenes::kGameSceneBuildIndex, scenes::kGameSceneName,
        [this](engine::Scene& scene) { game_ = scenes::BuildGameScene(scene, content_, {}); });
    world_.LoadSceneNow(scenes::kGameSceneBuildIndex);
    Run(0.1);
    game_.states->ChangeState(GameStates::CATEGORY);
    Run(2.6);  // the roulette draws the rival and moves on to betting
    game_.betButton->Click();
    Run(1.2);  // the deck has moved in and its top card is touchable

    Swipeable* top = TopCard();
    const engine::Vector3 at = game_.camera->WorldToScreenPoint(top->transform().position());
    press_ = {at.x, at.y};
    world_.input().PressPointer(press_);
    world_.Step(kFrameTime);
}

HeldCardScene::~HeldCardScene() {
    if (world_.input().GetPointer()) world_.input().ReleasePointer(press_);
    ClearLevelEventsForTests();
    Singleton<SwipeManager>::ResetForTests();
    Singleton<ScoreManager>::ResetForTests();
    GlobalVariables::GameData.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

float HeldCardScene::Sway() {
    const float phase = static_cast<float>(frame_++) * 0.2f;
    world_.input().MovePointer({press_.x + 60.0f * std::sin(phase), press_.y});
    return phase;
}

void HeldCardScene::Release() {
    world_.input().ReleasePointer(world_.input().pointerPosition());
}

bool HeldCardScene::Dragging() const {
    return TopCard() && world_.input().GetPointer();
}

void HeldCardScene::Run(double seconds) {
    const long frames = std::lround(seconds / kFrameTime);
    for (long i = 0; i < frames; ++i) world_.Step(kFrameTime);
}

Swipeable* HeldCardScene::TopCard() const {
    for (const auto& card : game_.deck->SwipeableList())
        if (card && card->object().GetComponent<engine::BoxCollider>()->enabled())
            return card.Get();
    return nullptr;
}

}  // namespace bench
