#pragma once
#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include "app/frontend/pointer_feed.h"
#include "engine/loop/world.h"
#include "scenes/game_scene.h"

class Swipeable;

namespace app {

/// Plays the game headless the way a finger would: an input source that,
/// before each frame, presses, drags and releases the pointer on the buttons
/// and cards of the game scene, through a pointer feed of its own. Mostly right answers, some wrong
/// ones, so levels are both won and lost.
class ScriptedPlayer {
  public:
    /// `rightAnswerChance` in [0, 1]; draws come from the global generator.
    explicit ScriptedPlayer(float rightAnswerChance = 0.75f)
        : rightAnswerChance_(rightAnswerChance) {}

    /// Where set, the chance of a right answer on `card` in place of the one
    /// given at construction (passed as `chance`): the balance simulator's
    /// per-card difficulty. One draw a card either way.
    std::function<float(const Swipeable& card, float chance)> cardChance;

    /// The game scene just built: what to press from now on.
    void Attach(const scenes::GameSceneObjects& objects) { objects_ = objects; }

    /// Feeds this frame's input. Call before world.Step().
    void BeforeFrame(engine::World& world);

    // Fingers, for gestures of several at once. Each call queues one frame
    // after what is queued already; `finger` is a slot of the caller's
    // choosing (0 .. kFingerSlots - 1), bound to a touch id when put down.
    // The first finger down while none is also presses the pointer.
    static constexpr int kFingerSlots = 5;
    void FingerDown(int finger, engine::Vector2 at);
    void FingerUp(int finger);
    /// Moves fingers together to their goals in `frames` even steps.
    void MoveFingers(std::initializer_list<std::pair<int, engine::Vector2>> goals, int frames);
    /// Two fingers about `centre`, from `fromApart` to `toApart` pixels
    /// apart along x in `frames` frames, then lifted.
    void Pinch(engine::Vector2 centre, float fromApart, float toApart, int frames);

  private:
    struct Action {
        enum Kind { Press, Move, Release, Wait, FingerPress, FingerMove, FingerRelease } kind;
        engine::Vector2 at;
        int finger = 0;
        /// Runs in the same frame as the action before it.
        bool withPrevious = false;
    };
    void Run(const Action& a);
    void Plan(engine::World& world);
    void Tap(engine::Vector2 at);
    void Swipe(engine::Vector2 from, float dx);
    void Wait(int frames);
    static std::optional<engine::Vector2> CentreOf(const engine::Ref<engine::Button>& button);

    float rightAnswerChance_;
    std::optional<scenes::GameSceneObjects> objects_;
    std::deque<Action> actions_;
    // Its touches reach the engine through the pointer feed, as a window's
    // or a page's do; a finger's window-system id is its slot.
    frontend::PointerFeed feed_;
    /// Where each slot's finger will be once the queue has run so far.
    std::array<engine::Vector2, kFingerSlots> planned_{};
};

}  // namespace app
