// Frame-loop cost: a world of idle behaviours with running sequences and
// tweens, beside a plain loop making the same number of virtual calls.
// Steady-state frames must not allocate: every benchmark reports
// allocs_per_frame from the counting operator new of this program.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/loop/world.h"
#include "engine/tween/tweens.h"
#include "support/alloc_counter.h"
#include "support/ratio_report.h"

namespace {

constexpr int kBehaviours = 1000;
constexpr int kSequences = 100;
constexpr int kTweens = 100;
constexpr float kFrameTime = 1.0f / 60.0f;

std::uint64_t g_calls = 0;  // counted only while calibrating

// An idle behaviour: it has an update step that finds nothing to do, like
// most of a scene's components on most frames.
template <bool kCount>
class Idle : public engine::Component {
  protected:
    void OnUpdate() override {
        if constexpr (kCount) ++g_calls;
    }
};

template <bool kCount>
class Runner : public engine::Component {
  public:
    engine::Routine Loop() {
        for (;;) {
            if constexpr (kCount) ++g_calls;
            co_await engine::NextFrame{};
        }
    }
};

template <bool kCount>
void Populate(engine::World& world) {
    for (int i = 0; i < kBehaviours; ++i) world.CreateObject("idle").AddComponent<Idle<kCount>>();
    for (int i = 0; i < kSequences; ++i) {
        auto* r = world.CreateObject("runner").AddComponent<Runner<kCount>>();
        r->StartRoutine(r->Loop());
    }
    for (int i = 0; i < kTweens; ++i) {
        auto& o = world.CreateObject("tweened");
        world.tweens().Move(o.transform(), {100, 0, 0}, 1e9f);
    }
    for (int i = 0; i < 10; ++i) world.Step(kFrameTime);  // past start steps and first growth
}

// Virtual calls one steady frame makes (updates, late updates, fixed steps,
// sequence resumes), measured once on a counting copy of the same world.
std::uint64_t CallsPerFrame() {
    static const std::uint64_t calls = [] {
        engine::World world;
        Populate<true>(world);
        g_calls = 0;
        constexpr int frames = 600;
        for (int i = 0; i < frames; ++i) world.Step(kFrameTime);
        return g_calls / frames;
    }();
    return calls;
}

void BM_FrameIdleBehaviours(benchmark::State& state) {
    engine::World world;
    Populate<false>(world);
    const std::uint64_t before = bench::AllocationCount();
    for ([[maybe_unused]] auto _ : state) world.Step(kFrameTime);
    const std::uint64_t allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["virtual_calls"] = static_cast<double>(CallsPerFrame());
}
BENCHMARK(BM_FrameIdleBehaviours);

struct Base {
    virtual ~Base() = default;
    virtual void Step() = 0;
};
// Not inlinable, so the compiler cannot guess the target and skip the call:
// the loop pays for real indirect calls, as the frame does.
struct Plain final : Base {
    [[gnu::noinline]] void Step() override { benchmark::ClobberMemory(); }
};

void BM_PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    objects.reserve(kBehaviours);
    for (int i = 0; i < kBehaviours; ++i) objects.push_back(std::make_unique<Plain>());
    const std::uint64_t calls = CallsPerFrame();
    const std::uint64_t before = bench::AllocationCount();
    for ([[maybe_unused]] auto _ : state) {
        std::uint64_t made = 0;
        while (made < calls) {
            for (auto& o : objects) {
                if (made++ == calls) break;
                o->Step();
            }
        }
    }
    const std::uint64_t allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["virtual_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_PlainVirtualCalls);

}  // namespace

// The playing frame of the real game scene is compared with the plain loop:
// the engine's own share of a frame must stay small. A pointer held still is
// no event, so holding the card costs no more than not touching at all.
int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_GameScenePlaying", "BM_PlainVirtualCalls", 1.5},
         {"BM_GameScenePointer/pointer:1", "BM_GameScenePointer/pointer:0", 1.0}});
}
