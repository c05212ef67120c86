// One frame of play in the assembled game scene: eight cards dealt, the top
// one held and dragged by the pointer, twenty coins flying to the money
// display and the score bar easing. Such a frame creates nothing, so it must
// allocate nothing: the benchmark reports allocs_per_frame counted over the
// frames alone.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/object.h"
#include "game/duel/score_manager.h"
#include "game/duel/ui_manager.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/save_load_controller.h"
#include "game/quiz/level_events.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"
#include "scenes/game_scene.h"
#include "support/alloc_counter.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
/// Frames between two fresh bursts of coins: less than the coins' first leg
/// (0.5 s) and the bar's easing (0.3 s), so both are always under way. The
/// burst and the frame that starts the new coins are not measured.
constexpr int kFramesPerBurst = 15;

content::GameContent EightCards() {
    content::GameContent c;
    content::Question q{content::Category::Common, "Can it fly?", {}};
    const char* pictures[] = {"🦅", "🐢", "🦋", "🚗", "🐝", "🐌", "🚀", "🐘"};
    for (int i = 0; i < 8; ++i)
        q.pictures.push_back({std::string("emoji:") + pictures[i], i % 2 == 0});
    c.questions = {q};
    c.opponents = {{"Robo", "emoji:🤖", {0.4f, 0.5f, 0.7f, 1}},
                   {"Foxy", "emoji:🦊", {0.9f, 0.5f, 0.2f, 1}},
                   {"Boo", "emoji:👻", {0.7f, 0.7f, 0.9f, 1}}};
    c.levels = {{"1", {0.1f, 0.2f, 0.3f, 1}, {"emoji:🐻", "emoji:🐰"}}};
    return c;
}

/// The game scene played up to a held drag of the top card, in a data
/// folder of its own with a save whose tutorial is done.
class PlayingScene {
  public:
    PlayingScene()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quizduel-bench-" + std::to_string(::getpid()))) {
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
        // A few rounds as measured, so that every container has its size.
        for (int i = 0; i < 4 * kFramesPerBurst; ++i) BurstDue() ? Burst() : Frame();
    }
    ~PlayingScene() {
        world_.input().ReleasePointer(press_);
        ClearLevelEventsForTests();
        Singleton<SwipeManager>::ResetForTests();
        Singleton<ScoreManager>::ResetForTests();
        GlobalVariables::GameData.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// One frame of the held drag: the pointer sways within the release
    /// threshold, so the card follows without ever being let go.
    void Frame() {
        const float sway = 60.0f * std::sin(static_cast<float>(frame_++) * 0.2f);
        world_.input().MovePointer({press_.x + sway, press_.y});
        world_.Step(kFrameTime);
    }
    bool BurstDue() const { return frame_ % kFramesPerBurst == 0; }

    /// Twenty fresh coins and a new easing of the bar, as a right answer
    /// brings them, and the frame in which the new coins start; the coins of
    /// the previous burst are taken away first so that twenty fly at a time.
    void Burst() {
        engine::Object& layer = *game_.screens->_moneyParent;
        while (!layer.children().empty()) world_.DestroyImmediate(*layer.children().back());
        ScoreManagerEvents::OnCorrectAnswer.Raise(game_.score->SwipeScore());
        Frame();
    }

    int FlyingCoins() const {
        return static_cast<int>(game_.screens->_moneyParent->children().size());
    }
    bool Dragging() const { return TopCard() && world_.input().GetPointer(); }
    std::size_t Cards() const { return game_.deck->SwipeableList().size(); }

  private:
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameTime + 0.5); ++i)
            world_.Step(kFrameTime);
    }
    Swipeable* TopCard() const {
        for (const auto& card : game_.deck->SwipeableList())
            if (card && card->object().GetComponent<engine::BoxCollider>()->enabled())
                return card.Get();
        return nullptr;
    }

    std::filesystem::path folder_;
    content::GameContent content_ = EightCards();
    engine::World world_;
    scenes::GameSceneObjects game_;
    engine::Vector2 press_;
    int frame_ = 0;
};

void BM_GameScenePlaying(benchmark::State& state) {
    PlayingScene scene;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (scene.BurstDue()) {
            state.PauseTiming();
            scene.Burst();
            state.ResumeTiming();
        }
        const std::uint64_t before = bench::AllocationCount();
        scene.Frame();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["cards"] = static_cast<double>(scene.Cards());
    state.counters["coins"] = scene.FlyingCoins();
    state.counters["dragging"] = scene.Dragging() ? 1 : 0;
}
BENCHMARK(BM_GameScenePlaying);

}  // namespace
