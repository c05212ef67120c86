// One frame of play in the assembled game scene: eight cards dealt, the top
// one held and dragged by the pointer, twenty coins flying to the money
// display and the score bar easing. Such a frame creates nothing, so it must
// allocate nothing: the benchmark reports allocs_per_frame counted over the
// frames alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "game/duel/score_manager.h"
#include "game/duel/ui_manager.h"
#include "game/quiz/swipe_manager.h"
#include "held_card_scene.h"
#include "scenes/game_scene.h"
#include "support/alloc_counter.h"

namespace {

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

/// The held drag with twenty coins flying and the bar easing.
class PlayingScene {
  public:
    /// What the pointer does in each frame: sways on the held card, rests
    /// on it, or is up (the card let go before the frames are measured).
    enum class Pointer { Swaying, HeldStill, None };

    explicit PlayingScene(Pointer pointer = Pointer::Swaying)
        : scene_(EightCards(), "playing"), pointer_(pointer) {
        if (pointer_ == Pointer::None) scene_.Release();
        // A few rounds as measured, so that every container has its size
        // (and a let-go card is back in the deck).
        for (int i = 0; i < 4 * kFramesPerBurst; ++i) BurstDue() ? Burst() : Frame();
    }

    void Frame() {
        if (pointer_ == Pointer::Swaying) scene_.Sway();
        scene_.Step();
        ++frame_;
    }
    bool BurstDue() const { return frame_ % kFramesPerBurst == 0; }

    /// Twenty fresh coins and a new easing of the bar, as a right answer
    /// brings them, and the frame in which the new coins start; the coins of
    /// the previous burst are taken away first so that twenty fly at a time.
    void Burst() {
        engine::Object& layer = *scene_.game().screens->_moneyParent;
        while (!layer.children().empty()) scene_.world().DestroyImmediate(*layer.children().back());
        ScoreManagerEvents::OnCorrectAnswer.Raise(scene_.game().score->SwipeScore());
        Frame();
    }

    int FlyingCoins() const {
        return static_cast<int>(scene_.game().screens->_moneyParent->children().size());
    }
    bool Dragging() const { return scene_.Dragging(); }
    std::size_t Cards() const { return scene_.game().deck->SwipeableList().size(); }

  private:
    bench::HeldCardScene scene_;
    Pointer pointer_;
    int frame_ = 0;
};

void BM_GameScenePlaying(benchmark::State& state) {
    PlayingScene scene;
    std::uint64_t allocations = 0;
    for ([[maybe_unused]] auto _ : state) {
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

/// The same playing frame, coins and bar and all, with the pointer held
/// still on the top card (pointer:1) or not down at all (pointer:0, the card
/// let go and settled first). A still pointer is no event: the routers and
/// the UI ray cast rest, so holding costs no more than not touching.
void BM_GameScenePointer(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    PlayingScene scene(held ? PlayingScene::Pointer::HeldStill : PlayingScene::Pointer::None);
    for ([[maybe_unused]] auto _ : state) {
        if (scene.BurstDue()) {
            state.PauseTiming();
            scene.Burst();
            state.ResumeTiming();
        }
        scene.Frame();
    }
    state.counters["dragging"] = scene.Dragging() ? 1 : 0;
    state.counters["coins"] = scene.FlyingCoins();
}
BENCHMARK(BM_GameScenePointer)->ArgName("pointer")->Arg(0)->Arg(1);

}  // namespace
