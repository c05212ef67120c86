#include "scenes/content_reload.h"

#include <exception>
#include <utility>

#include "content/content_loader.h"
#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "game/quiz/swipe_manager.h"
#include "game/tiles/tile_level_files.h"
#include "scenes/game_assembly.h"
#include "scenes/tile_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

/// Above every screen of the game scene, the development tools included.
constexpr int kBannerOrder = 10;
/// The banner's message is cut here (the log keeps it whole): at most three
/// lines on a phone, read at a glance.
constexpr std::size_t kBannerMessageBytes = 140;

/// `message` without the folder in front of the file it names, cut at a
/// character boundary to at most kBannerMessageBytes.
std::string BannerMessage(std::string message, const std::filesystem::path& folder) {
    const std::string prefix = folder.string() + "/";
    if (message.starts_with(prefix)) message.erase(0, prefix.size());
    if (message.size() <= kBannerMessageBytes) return message;
    std::size_t cut = kBannerMessageBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    return message.substr(0, cut) + "...";
}

}  // namespace

ContentReload::ContentReload(engine::World& world, std::filesystem::path folder,
                             std::shared_ptr<const content::GameContent> content,
                             GameSceneOptions gameOptions)
    : world_(world),
      folder_(std::move(folder)),
      content_(std::move(content)),
      gameOptions_(std::move(gameOptions)) {}

bool ContentReload::Reload(const std::vector<std::string>& changed) {
    std::shared_ptr<const content::GameContent> loaded;
    std::vector<LevelData> tileLevels;
    try {
        loaded = std::make_shared<const content::GameContent>(content::LoadGameContent(folder_));
        tileLevels = tile_level_files::LoadTileLevels(folder_);
    } catch (const std::exception& e) {
        error_ = e.what();
        engine::Log::Error("content not reloaded, the old content stays in use: " + error_);
        ShowBanner();
        return false;
    }

    content_ = std::move(loaded);
    RegisterTileLevels(tileLevels);
    RegisterGameScene(world_, content_, gameOptions_);
    if (SwipeManager* deck = world_.FindComponent<SwipeManager>()) {
        // The level being played keeps its dealt cards; the next one deals
        // from here. Should the loaded scene play more levels than the new
        // content holds, those keep their old questions until the scene is
        // built again from the new level list.
        auto questions = QuestionAssets(*content_);
        for (std::size_t i = questions.size(); i < deck->_questionList.size(); ++i)
            questions.push_back(deck->_questionList[i]);
        deck->_questionList = std::move(questions);
    }
    error_.clear();
    if (banner_) world_.DestroyImmediate(*banner_);
    std::string names;
    for (const std::string& name : changed) names += (names.empty() ? "" : ", ") + name;
    engine::Log::Info("content reloaded from " + folder_.string() + ": " +
                      (names.empty() ? std::string("every file") : names));
    return true;
}

void ContentReload::KeepBanner() {
    if (!error_.empty() && !banner_) ShowBanner();
}

void ContentReload::ShowBanner() {
    if (banner_) world_.DestroyImmediate(*banner_);
    engine::Scene* scene = world_.activeScene();
    if (!scene) return;
    engine::World::Build build(world_);
    // Across the top, under the level label and the FPS counter, where no
    // screen has a control: the writer sees it and can still play.
    engine::Object& root = ui::Screen(*scene, "ContentErrorBanner", kBannerOrder);
    engine::Object& plate = ui::Place(root, "Plate", ui::kTop, {0, -215}, {1000, 220}).object();
    ui::AddImage(plate, {0.55f, 0.08f, 0.08f, 0.92f});
    ui::Label(plate, "Title", kContentErrorTitle, ui::kSmallestFont, ui::kTop, {0, -30}, {960, 44},
              ui::kGold);
    ui::Label(plate, "Message", BannerMessage(error_, folder_), ui::kSmallestFont, ui::kBottom,
              {0, 80}, {960, 140}, ui::kWhite);
    banner_ = &root;
}

}  // namespace scenes
