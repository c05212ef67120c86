#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

/// Turns the player's ever-growing level number into content: the 1-based
/// level number (saved in GameData::LevelNumber) maps to a 0-based index into
/// the finite list LevelResourcePaths, repeating from RepeatStartingLevel once
/// the list is used up. The index selects the level template that is placed
/// under EnvironmentPosition (and, for other components, the question and the
/// opponent's strength). In a release build a remote level order may replace
/// the list's order.
///
/// Next, retry and a jump to a typed level all end in ResetTheScene, which
/// enters CATEGORY and then raises OnResetScene.
///
/// One per game scene. Its start step needs GlobalVariables::GameData, so the
/// save/load controller must start first.
class LevelManager : public engine::Component {
  public:
    enum class BuildTypes : std::uint8_t { DEVELOPMENT = 0, RELEASE = 1 };

    static constexpr int kBootSceneBuildIndex = 0;
    /// After the save/load controller (it reads the saved level), before the
    /// state listeners and the first state.
    static constexpr int kExecutionOrder = -100;
    /// Level names from outside the build (the remote order) are used only when
    /// they are this plain: 1 to kMaxLevelNameLength letters, digits, '-' or '_'.
    static constexpr std::size_t kMaxLevelNameLength = 64;
    /// A remote name quoted in a log line is cut to this many bytes.
    static constexpr std::size_t kLoggedNameLength = 40;

    /// The manager created last; none once it is destroyed.
    static inline engine::Ref<LevelManager> Instance;

    /// Called with the level name on every placement while LevelEditor is set
    /// and active; the tile level tooling installs it. Empty: nothing happens.
    static inline std::function<void(const std::string& levelName)> TileLevelHook;

    // Editor-set (the scene assembly fills these before the creation step).
    /// Level resource names in play order; the length of the level cycle.
    std::vector<std::string> LevelResourcePaths;
    /// Parent under which the level object is placed.
    engine::Ref<engine::Object> EnvironmentPosition;
    /// Index at which the cycle starts again once the list is used up.
    int RepeatStartingLevel = 0;
    /// The tile level editor's object; may be none.
    engine::Ref<engine::Object> LevelEditor;
    BuildTypes BuildType = BuildTypes::DEVELOPMENT;
    engine::Ref<engine::Object> FpsCounterGO;
    engine::Ref<engine::Object> DebugConsoleGO;
    engine::Ref<engine::Object> SettingsButtonGO;

    /// 0-based index of the current level in the cycle. Read by other components.
    int _levelIndex = 0;
    /// 1-based level number. Editor-set: the starting level when the save holds none.
    int _levelNumber = 1;

    /// Raised at every level reset, after the game has entered CATEGORY:
    /// editor-wired listeners first, then reset controllers in the order they
    /// subscribed.
    engine::Event<> OnResetScene;

    /// Goes on to the next level: the new number is saved before the level is placed.
    void NextLevel();
    /// Places the same level again; nothing is saved.
    void RetryLevel();
    /// With -1: saves the level typed into the settings panel and restarts
    /// from the boot scene, which leads back to the game scene at that level.
    /// With any other number: plays that level at once, in the plain cycle
    /// over the whole list, without saving it. Numbers below 1 become 1.
    void LoadLevelManually(int levelNumber);
    /// Replaces the placed level by the one at _levelIndex. A missing template
    /// is logged and leaves no level placed.
    void LoadLevel();
    /// Enters CATEGORY, then raises OnResetScene.
    void ResetTheScene();
    int GetLevelIndex() const { return _levelIndex; }
    /// Shows the three debug objects unless this is a release build.
    void ChangeBuildType();

    /// Whether `name` is plain enough to become part of a resource path.
    static bool IsPlainLevelName(std::string_view name);

    /// Bounds of a remote level order: one past them is neither used nor
    /// saved, so that the save stays small enough to read back.
    static constexpr std::size_t kMaxLevelOrderBytes = 16 * 1024;
    static constexpr std::size_t kMaxLevelOrderEntries = 1000;
    static bool IsSaneLevelOrder(const std::string& order);

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    void SetLevelIndex(int levelNumber);
    engine::Ref<engine::Object> LoadLevelFromResources(int levelIndex);
    /// The resource name for `levelIndex` under the current build type.
    std::string LevelNameFor(int levelIndex);
    /// Entry `levelIndex` of a remote order; the list's entry (with one log
    /// line) when the order has no such entry or this game no level of that
    /// name, so that no later entry moves.
    std::string RemoteEntryOrListEntry(const std::string& order, int levelIndex) const;
    /// The saved remote order, or null when the save holds none.
    static const std::string* SavedLevelOrder();
    /// At start, while a release build's remote configuration supplied no
    /// order: one line saying which order is played.
    void LogLevelOrderInUse() const;
    bool IsKnownLevelName(const std::string& name) const;
    void DebugLog(const std::string& text) const;
    void SaveGame();

    int _targetFps = 60;
    std::string _defaultLevelPath = "Levels/Level-";
    engine::Ref<engine::Object> Level;
};
