#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_manager.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_data_scriptable.h"
#include "game/input/input_manager.h"
#include "game/input/player_controller.h"
#include "tests/support/fixture_world.h"

using engine::Vector2;
using Journal = std::vector<std::string>;

namespace {

const char* Name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "?";
}

class RecordingCamera : public CameraManager {
  public:
    Journal* journal = nullptr;
    void CameraInput(TouchPhase touchPhase, engine::Vector3, bool zoomInput) override {
        journal->push_back(std::string("camera ") + Name(touchPhase) + (zoomInput ? " zoom" : ""));
    }
};

class RecordingPlayer : public PlayerController {
  public:
    Journal* journal = nullptr;
    void InputInterpreter(engine::Vector3, engine::Vector3, engine::Vector3,
                          TouchPhase touchPhase) override {
        journal->push_back(std::string("player ") + Name(touchPhase));
    }
};

/// The input manager with a recording player controller and camera manager,
/// a state machine, and a 200-pixel UI square at the screen's centre.
class InputManagerTest : public ::testing::Test {
  protected:
    static constexpr Vector2 kOnUI{540, 960};
    static constexpr Vector2 kEmpty{300, 300};

    InputManagerTest() {
        {
            engine::World::Build build(w.world);
            auto* states = w.world.CreateObject("GameStateController")
                               .AddComponent<Dovra::GameStatesFactory::GameStateController>();
            states->GameStateData = &record;
            w.world.CreateObject("CameraManager").AddComponent<RecordingCamera>()->journal =
                &journal;
            w.world.CreateObject("Player").AddComponent<RecordingPlayer>()->journal = &journal;
            w.world.CreateObject("InputManager").AddComponent<InputManager>();
            engine::Object& canvas = w.world.CreateObject("Canvas");
            engine::AddScreenCanvas(canvas);
            engine::Object& square = canvas.CreateChild("Square");
            square.AddComponent<engine::RectTransform>()->sizeDelta = {200, 200};
            square.AddComponent<engine::Image>();
        }
        // Well past the double-tap limit, so the first press is a plain one.
        w.RunFor(1);
    }
    ~InputManagerTest() override { CameraManager::OnCameraStateChange.Clear(); }

    GameStates State() const { return adapter.GetCurrentGameState(); }
    /// Two taps at `at` whose presses are `frames` frames apart.
    void TwoTaps(Vector2 at, int frames) {
        w.Tap(at);
        w.Frames(frames - 2);
        w.Tap(at);
    }

    Dovra::GameStatesFactory::GameStateDataScriptable record;
    Journal journal;
    testing_support::FixtureWorld w;
    GameStateAdapter adapter;
};

// A press that lands on the UI is the UI's: its release does not start the
// game from the main menu (a settings gear there must open its panel, not the
// category step), whatever lies under the finger when it is lifted.
TEST_F(InputManagerTest, AReleaseOnTheMainMenuStartsTheGameUnlessThePressWasOnTheUI) {
    const struct {
        Vector2 from, to;
        GameStates after;
    } cases[] = {{kEmpty, {kEmpty.x + 50, kEmpty.y}, GameStates::CATEGORY},
                 {kEmpty, kOnUI, GameStates::CATEGORY},
                 {kOnUI, {kOnUI.x + 50, kOnUI.y}, GameStates::MAIN_MENU},
                 {kOnUI, kEmpty, GameStates::MAIN_MENU}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << " to " << c.to.x);
        adapter.ChangeGameState(GameStates::MAIN_MENU);
        w.Press(c.from);
        w.MoveTo(c.to, 3);
        EXPECT_EQ(State(), GameStates::MAIN_MENU);
        w.Release();
        EXPECT_EQ(State(), c.after);
        w.RunFor(1);
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputManagerTest, APlayingGestureThatStartsOnTheUIReachesNeitherReceiver) {
    adapter.ChangeGameState(GameStates::PLAYING);
    w.Press(kOnUI);
    w.MoveTo(kEmpty, 5);
    w.Release();
    EXPECT_TRUE(journal.empty());
    // The next press off the UI is an ordinary one again.
    w.RunFor(1);
    w.Tap(kEmpty);
    EXPECT_EQ(journal, (Journal{"player began", "camera began", "player ended", "camera ended"}));
}

TEST_F(InputManagerTest, DoubleTapsByTheirTimingAndPlace) {
    adapter.ChangeGameState(GameStates::CATEGORY);
    const struct {
        Vector2 at;
        int frames;  // press to press, at 1/60 s
        int zooms;
    } cases[] = {{kEmpty, 15, 1}, {kEmpty, 21, 0}, {kOnUI, 15, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " after " << c.frames << " frames");
        journal.clear();
        TwoTaps(c.at, c.frames);
        EXPECT_EQ(journal, Journal(static_cast<std::size_t>(c.zooms), "camera began zoom"));
        w.RunFor(1);
    }
}

TEST_F(InputManagerTest, APlayingGestureReachesThePlayerAndTheCamera) {
    adapter.ChangeGameState(GameStates::PLAYING);
    w.Press(kEmpty);
    w.Frame();                            // resting
    w.MoveTo({kEmpty.x + 40, kEmpty.y});  // moving
    w.Release();
    EXPECT_EQ(journal, (Journal{"player began", "camera began", "player stationary", "camera moved",
                                "player moved", "camera moved", "player ended", "camera ended"}));

    // A second press within the limit: the zoom request, then a new pan.
    journal.clear();
    w.Press(kEmpty);
    EXPECT_EQ(journal, (Journal{"camera began zoom", "player began", "camera began"}));
}

TEST_F(InputManagerTest, OutsidePlayOnlyADoubleTapReachesTheCamera) {
    for (GameStates state : {GameStates::CATEGORY, GameStates::BETTING, GameStates::SETTINGS}) {
        SCOPED_TRACE(static_cast<int>(state));
        adapter.ChangeGameState(state);
        journal.clear();
        w.Drag(kEmpty, {kEmpty.x + 100, kEmpty.y}, 5);
        EXPECT_TRUE(journal.empty());
        w.Tap(kEmpty);
        EXPECT_EQ(journal, Journal{"camera began zoom"});
        w.RunFor(1);
    }
}

}  // namespace
