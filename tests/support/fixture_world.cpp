#include "tests/support/fixture_world.h"

#include "engine/platform/data_folder.h"

namespace testing_support {
FixtureWorld::FixtureWorld(std::uint32_t seed) {
    engine::SetPersistentDataFolder(dataFolder_.path().string());
    engine::Random::Seed(seed);
}

void FixtureWorld::RunFor(double seconds) {
    const double end = world.time().time + seconds - 1e-9;
    while (world.time().time < end) Frame();
}

void FixtureWorld::Press(engine::Vector2 at) {
    pointer_ = at;
    world.input().PressPointer(at);
    Frame();
}

void FixtureWorld::MoveTo(engine::Vector2 to, int frames) {
    const engine::Vector2 from = pointer_;
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        pointer_ = from + (to - from) * t;
        world.input().MovePointer(pointer_);
        Frame();
    }
    pointer_ = to;
}

void FixtureWorld::Release() {
    world.input().ReleasePointer(pointer_);
    Frame();
}

void FixtureWorld::Drag(engine::Vector2 from, engine::Vector2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    Release();
}

void FixtureWorld::Tap(engine::Vector2 at) {
    Press(at);
    Release();
}

int FixtureWorld::FingerDown(engine::Vector2 at) {
    const int id = fingers_.Down(at);
    Frame();
    return id;
}

void FixtureWorld::MoveFingers(std::initializer_list<std::pair<int, engine::Vector2>> goals,
                               int frames) {
    std::vector<std::pair<int, engine::Vector2>> from;
    for (const auto& [id, to] : goals) from.emplace_back(id, fingers_.PositionOf(id));
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        std::size_t k = 0;
        for (const auto& [id, to] : goals) {
            const engine::Vector2 start = from[k++].second;
            fingers_.Move(id, start + (to - start) * t);
        }
        Frame();
    }
}

void FixtureWorld::FingerUp(int touchId) {
    fingers_.Up(touchId);
    Frame();
}

void FixtureWorld::Key(engine::Key key) {
    world.input().PressKey(key);
    Frame();
}

}  // namespace testing_support
