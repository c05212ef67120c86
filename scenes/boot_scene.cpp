#include <array>
#include <string>
#include <string_view>

#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "game/persistence/remote_config_boot_handover.h"
#include "game/persistence/remote_config_controller.h"
#include "game/services/sdk_manager.h"
#include "scenes/game_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

/// The main menu's colour as the player sees it (the first level's backdrop
/// under the menu's veil), so the splash hands over to the menu without a flash.
constexpr engine::Color kMenuBackground{0.086f, 0.12f, 0.185f, 1};
constexpr double kProgressStepSeconds = 0.3;

/// Three squares, one lit after the other: the game is on its way.
class SplashProgress : public engine::Component {
  public:
    std::array<engine::Ref<engine::Image>, 3> Steps;

  protected:
    void OnUpdate() override {
        const auto step = static_cast<int>(world().time().unscaledTime / kProgressStepSeconds) % 3;
        if (step == _shown) return;
        _shown = step;
        for (int i = 0; i < 3; ++i) {
            if (Steps[i]) Steps[i]->color.a = i == step ? 1.0f : 0.3f;
        }
    }

  private:
    int _shown = -1;
};

/// The letters of the game's name on a grid of five by five cells, '#' a
/// filled cell. The splash spells the name with them instead of a font: its
/// first frame then waits for no font to load (in the browser the first text
/// of a page costs as much again as the rest of that frame).
struct BlockLetter {
    char letter;
    std::array<const char*, 5> rows;
};
constexpr BlockLetter kBlockLetters[] = {
    {'D', {"####.", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "####.", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#####"}},
    {'P', {"#####", "#...#", "#####", "#....", "#...."}},
    {'Q', {"#####", "#...#", "#...#", "#..##", "#####"}},
    {'S', {"#####", "#....", "#####", "....#", "#####"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#####"}},
    {'W', {"#...#", "#...#", "#.#.#", "#.#.#", "#####"}},
    {'Z', {"#####", "...#.", "..#..", ".#...", "#####"}},
};
constexpr int kLetterCells = 5;
constexpr int kLetterPitch = kLetterCells + 1;  // a cell between letters
constexpr int kSpaceCells = 3;
constexpr float kSeamOverlap = 0.06f;  // of a cell, on each side

const BlockLetter* FindBlockLetter(char letter) {
    for (const BlockLetter& block : kBlockLetters) {
        if (block.letter == letter) return &block;
    }
    return nullptr;
}

/// `word` in block letters of `cell` pixels, centred `offset` from the
/// parent's centre, as children of an element named `name`: one plain
/// rectangle for each run of filled cells in a letter's row, taken down over
/// the rows below that have the same run (a letter takes two to five).
void BlockWord(engine::Object& parent, const std::string& name, std::string_view word,
               engine::Vector2 offset, float cell, engine::Color color) {
    int columns = 0;
    for (const char letter : word) columns += letter == ' ' ? kSpaceCells : kLetterPitch;
    columns -= 1;  // no gap after the last letter
    const engine::Vector2 size{static_cast<float>(columns) * cell, kLetterCells * cell};
    engine::Object& block = ui::Place(parent, name, ui::kCentre, offset, size).object();
    // Whether `row` of `shape` holds exactly the run of cells [from, to).
    const auto hasRun = [](const BlockLetter& shape, int row, int from, int to) {
        const std::string_view cells = shape.rows[row];
        for (int c = from; c < to; ++c) {
            if (cells[c] != '#') return false;
        }
        return (from == 0 || cells[from - 1] != '#') && (to == kLetterCells || cells[to] != '#');
    };
    int left = 0;
    for (const char letter : word) {
        if (letter == ' ') {
            left += kSpaceCells;
            continue;
        }
        const BlockLetter* shape = FindBlockLetter(letter);
        std::array<std::array<bool, kLetterCells>, kLetterCells> drawn{};
        for (int row = 0; shape && row < kLetterCells; ++row) {
            const std::string_view cells = shape->rows[row];
            for (int from = 0; from < kLetterCells;) {
                if (cells[from] != '#' || drawn[row][from]) {
                    ++from;
                    continue;
                }
                int to = from;
                while (to < kLetterCells && cells[to] == '#') ++to;
                int below = row + 1;
                while (below < kLetterCells && hasRun(*shape, below, from, to)) ++below;
                for (int r = row; r < below; ++r) {
                    for (int c = from; c < to; ++c) drawn[r][c] = true;
                }
                const engine::Vector2 extent{static_cast<float>(to - from) * cell,
                                             static_cast<float>(below - row) * cell};
                const engine::Vector2 centre{
                    static_cast<float>(left + from) * cell + extent.x / 2 - size.x / 2,
                    size.y / 2 - static_cast<float>(row) * cell - extent.y / 2};
                // A little over the cell's edge, so that where two rectangles
                // meet a browser's smoothed edges leave no seam between them.
                const float over = 2 * kSeamOverlap * cell;
                ui::Picture(block, std::string(1, letter), ui::kCentre, centre,
                            {extent.x + over, extent.y + over}, color);
                from = to;
            }
        }
        left += kLetterPitch;
    }
}

/// The splash, drawn from the first frame until the game scene replaces the
/// boot scene (a slow remote configuration keeps the boot scene up to its
/// timeout): the game's name and the progress squares on the menu's colour.
void BuildSplash(engine::Scene& scene) {
    // A camera for its background alone: the sides of a landscape window
    // show the splash's colour too, not black.
    engine::Object& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = engine::Camera::kMainCameraTag;
    cameraObject.AddComponent<engine::Camera>()->backgroundColor = kMenuBackground;
    engine::Object& splash = ui::Screen(scene, "Splash", 0);
    ui::AddImage(ui::Fill(splash, "Background").object(), kMenuBackground);
    BlockWord(splash, "Title", "SWIPE QUIZ", {0, 560}, 17, ui::kGold);
    BlockWord(splash, "Subtitle", "DUEL", {0, 400}, 26, ui::kWhite);
    auto* progress = splash.AddComponent<SplashProgress>();
    for (int i = 0; i < 3; ++i) {
        progress->Steps[i] =
            &ui::Picture(splash, "Progress", ui::kCentre, {static_cast<float>(i - 1) * 60, -200},
                         {28, 28}, ui::kWhite);
    }
}

}  // namespace

void BuildBootScene(engine::Scene& scene, const BootSceneOptions& options) {
    engine::World::Build build(scene.world());
    // On a root of its own: the first controller keeps its whole root
    // across scene loads, a later one destroys its object.
    auto* controller =
        scene.CreateObject("RemoteConfigController").AddComponent<RemoteConfigController>();
    controller->IsRemoveConfigActive = options.remoteConfigActive;
    controller->Service = options.remoteConfigService;

    engine::Object& startUp = scene.CreateObject("ServiceStartUp");
    auto* sdk = startUp.AddComponent<SdkManager>();
    sdk->GameAnalytics = options.services.gameAnalytics;
    sdk->ByteBrew = options.services.byteBrew;
    sdk->SocialSdk = options.services.socialSdk;
    startUp.AddComponent<AttPermissionRequest>();
    startUp.AddComponent<BootSceneHandover>()->RemoteConfigWaitSeconds =
        options.remoteConfigWaitSeconds;

    // A root of its own, so it goes with the boot scene.
    BuildSplash(scene);
}

}  // namespace scenes
