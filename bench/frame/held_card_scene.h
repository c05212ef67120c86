#pragma once
#include <filesystem>
#include <string>

#include "content/game_content.h"
#include "engine/loop/world.h"
#include "engine/math/vector.h"
#include "scenes/game_scene.h"

class Swipeable;

namespace bench {

/// The assembled game scene played up to a held drag of the top card, in a
/// data folder of its own with a save whose tutorial is done, so the first
/// card is touchable as soon as the deck has moved in. The frame benchmarks
/// build on it and keep plain references to what they drive.
class HeldCardScene {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    /// `tag` names the data folder (one per benchmark and process).
    HeldCardScene(content::GameContent content, const std::string& tag);
    ~HeldCardScene();
    HeldCardScene(const HeldCardScene&) = delete;
    HeldCardScene& operator=(const HeldCardScene&) = delete;

    /// Moves the held pointer within the release threshold (the card follows
    /// without ever being let go) for the next frame; returns the sway's phase.
    float Sway();
    /// Lets go of the held card (in the next frame's input).
    void Release();
    /// Runs one frame.
    void Step() { world_.Step(kFrameTime); }
    bool Dragging() const;

    engine::World& world() { return world_; }
    const scenes::GameSceneObjects& game() const { return game_; }
    /// Frames swayed so far.
    int frame() const { return frame_; }

  private:
    void Run(double seconds);
    Swipeable* TopCard() const;

    std::filesystem::path folder_;
    content::GameContent content_;
    engine::World world_;
    scenes::GameSceneObjects game_;
    engine::Vector2 press_;
    int frame_ = 0;
};

}  // namespace bench
