// What a scene query costs as the scene grows, and what a world position
// costs as the hierarchy deepens. A query by type must touch only instances
// of that type, so a UI or physics ray cast among 1,000 unrelated components
// costs about what it costs among 10; a world position of an object that has
// not moved is read from its cache, so depth 8 costs about what depth 1 does.
// Writing one costs one product with the parent's cached inverse (a root has
// no parent, so its write is a plain store: that ratio has no target).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/loop/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_raycast.h"
#include "support/ratio_report.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class Unrelated : public engine::Component {};

constexpr int kGraphics = 24;
constexpr int kColliders = 24;

// The unrelated components sit on a stage of their own, ten objects to a
// parent, as a level's props would.
void AddUnrelated(engine::World& world, int count) {
    engine::Object* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) parent = &world.CreateObject("props");
        parent->CreateChild("prop").AddComponent<Unrelated>();
    }
}

void BM_UIRaycast(benchmark::State& state) {
    engine::World world;
    AddUnrelated(world, static_cast<int>(state.range(0)) / 2);
    engine::Object& canvasObject = world.CreateObject("canvas");
    engine::AddScreenCanvas(canvasObject);
    for (int i = 0; i < kGraphics; ++i) {
        engine::Object& o = canvasObject.CreateChild("panel");
        auto* rt = o.AddComponent<engine::RectTransform>();
        rt->sizeDelta = {80, 80};
        rt->SetAnchoredPosition(
            {static_cast<float>(i % 6) * 100 - 250, static_cast<float>(i / 6) * 100 - 150});
        o.AddComponent<engine::Image>();
    }
    AddUnrelated(world, static_cast<int>(state.range(0)) / 2);
    world.Step(1.0f / 60);
    // The first panel: every graphic above it is tested first.
    const Vector2 at{540 - 250, 960 - 150};
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(engine::UI::Raycast(world, at));
    if (!engine::UI::Raycast(world, at)) state.SkipWithError("the ray cast missed");
}
BENCHMARK(BM_UIRaycast)->Arg(10)->Arg(1000);

void BM_PhysicsRaycast(benchmark::State& state) {
    engine::World world;
    AddUnrelated(world, static_cast<int>(state.range(0)) / 2);
    auto& eye = world.CreateObject("eye");
    eye.tag = engine::Camera::kMainCameraTag;
    eye.transform().SetPosition({0, 0, -10});
    eye.AddComponent<engine::Camera>();
    for (int i = 0; i < kColliders; ++i) {
        engine::Object& card = world.CreateObject("card");
        card.transform().SetPosition({static_cast<float>(i % 6) - 2.5f,
                                      static_cast<float>(i / 6) - 1.5f,
                                      static_cast<float>(i) * 0.1f});
        card.AddComponent<engine::BoxCollider>()->size = {0.8f, 0.8f, 0.05f};
    }
    AddUnrelated(world, static_cast<int>(state.range(0)) / 2);
    world.Step(1.0f / 60);
    const engine::Ray ray{{-2.5f, -1.5f, -10}, {0, 0, 1}};
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(engine::Physics::Raycast(world, ray));
    if (!engine::Physics::Raycast(world, ray)) state.SkipWithError("the ray cast missed");
}
BENCHMARK(BM_PhysicsRaycast)->Arg(10)->Arg(1000);

/// A chain of `depth` objects, each turned, scaled unevenly and moved
/// against its parent; returns the deepest.
engine::Transform& Chain(engine::World& world, int depth) {
    engine::Object* o = &world.CreateObject("level0");
    for (int i = 1; i < depth; ++i) o = &o->CreateChild("level");
    for (engine::Object* p = o; p; p = p->parent()) {
        p->transform().SetLocalPosition({1, 2, 3});
        p->transform().SetLocalEulerAngles({10, 20, 30});
        p->transform().SetLocalScale({1.1f, 0.9f, 1.0f});
    }
    return o->transform();
}

void BM_WorldPositionRead(benchmark::State& state) {
    engine::World world;
    engine::Transform& leaf = Chain(world, static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(leaf.position());
}
BENCHMARK(BM_WorldPositionRead)->Arg(1)->Arg(8);

void BM_WorldPositionWrite(benchmark::State& state) {
    engine::World world;
    engine::Transform& leaf = Chain(world, static_cast<int>(state.range(0)));
    float x = 0;
    for ([[maybe_unused]] auto _ : state) {
        leaf.SetPosition({x, 1, 2});
        x = x > 100 ? 0 : x + 0.5f;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorldPositionWrite)->Arg(1)->Arg(8);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_UIRaycast/1000", "BM_UIRaycast/10", 1.2},
                                 {"BM_PhysicsRaycast/1000", "BM_PhysicsRaycast/10", 1.2},
                                 {"BM_WorldPositionRead/8", "BM_WorldPositionRead/1", 1.5},
                                 {"BM_WorldPositionWrite/8", "BM_WorldPositionWrite/1", 0}});
}
