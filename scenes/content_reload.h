#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "scenes/game_scene.h"

namespace engine {
class World;
}

namespace scenes {

/// The banner's title; the line under it is the error.
inline constexpr const char* kContentErrorTitle = "CONTENT ERROR";

/// A development game's content loaded again while it runs, for a content
/// writer who edits the files and watches the game (the front ends decide
/// when: a file watch, a browser poll). Never made in a released game.
///
/// A reload is all or nothing: the content folder (content::LoadGameContent)
/// and its tile levels (tile_level_files::LoadTileLevels) are read and
/// checked first, and only when both are good do they replace what the game
/// uses. A bad reload changes nothing but the error banner.
class ContentReload {
  public:
    /// `content` is what the game was started with from `folder`;
    /// `gameOptions` are the completed options (CompleteSceneOptions) its
    /// game scene is registered with, so a replaced scene keeps its services
    /// and its front end's hooks. `world` must outlive this.
    ContentReload(engine::World& world, std::filesystem::path folder,
                  std::shared_ptr<const content::GameContent> content,
                  GameSceneOptions gameOptions);

    /// Reads the folder again. On success the next level dealt asks the new
    /// questions (the loaded deck's question list is rebuilt), the next
    /// load of the game scene builds from the new content, the tile levels
    /// are registered again, one log line names `changed`, and the banner
    /// goes. On a content error the error is logged and shown on the banner;
    /// the old content stays in use. Returns whether the reload was good.
    /// Not to be called during a world build.
    bool Reload(const std::vector<std::string>& changed);

    /// Shows the banner in the loaded scene while an error stands (a scene
    /// load takes the old one away). Call once a frame, outside a build.
    void KeepBanner();

    const std::shared_ptr<const content::GameContent>& content() const { return content_; }
    /// The error of the last reload; empty after a good one (or none yet).
    const std::string& error() const { return error_; }

  private:
    void ShowBanner();

    engine::World& world_;
    std::filesystem::path folder_;
    std::shared_ptr<const content::GameContent> content_;
    GameSceneOptions gameOptions_;
    std::string error_;
    engine::Ref<engine::Object> banner_;
};

}  // namespace scenes
