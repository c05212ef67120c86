#include "app/content_tool/text_fit.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "app/frontend/draw_list.h"
#include "app/frontend/screen_viewport.h"
#include "app/game/headless_run.h"
#include "content/content_loader.h"
#include "engine/base/log.h"
#include "engine/platform/data_folder.h"
#include "game/game_flow/game_state.h"
#include "game/quiz/swipe_manager.h"

namespace content_tool {

struct QuestionTextFit::Font {
    TTF_Font* font = nullptr;
    ~Font() {
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
};

namespace {

/// The wrap width (drawable pixels) and font size of the question label on a
/// 390x844 screen, from the painting walk of the game's first deck.
std::pair<int, int> QuestionPlace(const std::filesystem::path& contentFolder) {
    engine::Log::SetSink([](const engine::LogLine&) {});  // the game's own start says nothing here
    engine::UseFreshMemoryDataFolder();
    auto content =
        std::make_shared<const content::GameContent>(content::LoadGameContent(contentFolder));
    scenes::GameSceneOptions options;
    options.buildType = LevelManager::BuildTypes::RELEASE;
    app::HeadlessGame game(content, options, {}, 1.0f);
    game.world().screen() =
        frontend::ScreenFor(QuestionTextFit::kScreenWidth, QuestionTextFit::kScreenHeight);
    const frontend::ScreenViewport viewport = frontend::ScreenViewport::Fit(
        game.world().screen(), QuestionTextFit::kScreenWidth, QuestionTextFit::kScreenHeight);
    // Up to a minute of game time to reach the first deck.
    // Up to a minute of game time to reach the first deck and show its question.
    bool playing = false;
    frontend::DrawList list;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (const auto entered = game.Step()) playing = *entered == GameStates::PLAYING;
        // Only read once the game scene has made its deck.
        const SwipeManager* deck = Singleton<SwipeManager>::instance.Get();
        const SO_Question* question = deck ? deck->GetCurrentQuestion() : nullptr;
        if (!playing || !question) continue;
        list.Build(game.world(), viewport);
        for (const frontend::DrawList::Label& label : list.labels())
            if (label.text && *label.text == question->QuestionDescription)
                return {static_cast<int>(std::lround(label.inner.width * viewport.scale)),
                        static_cast<int>(std::lround(label.pixelSize))};
    }
    throw std::runtime_error("the game's question label was not found on a 390x844 screen");
}

}  // namespace

QuestionTextFit::QuestionTextFit(const std::filesystem::path& contentFolder,
                                 const std::string& fontPath)
    : font_(std::make_unique<Font>()) {
    std::tie(wrapWidth_, pixelSize_) = QuestionPlace(contentFolder);
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    font_->font = TTF_OpenFont(fontPath.c_str(), pixelSize_);
    if (!font_->font) throw std::runtime_error(fontPath + ": " + TTF_GetError());
}

QuestionTextFit::~QuestionTextFit() = default;

int QuestionTextFit::Lines(const std::string& sentence) const {
    // Wrapped as the window wraps a label, so the count is the window's.
    SDL_Surface* block =
        TTF_RenderUTF8_Blended_Wrapped(font_->font, sentence.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(wrapWidth_));
    if (!block) return kMaxLines + 1;
    const int skip = TTF_FontLineSkip(font_->font);
    const int lines = skip > 0 ? (block->h + skip - 1) / skip : 1;
    SDL_FreeSurface(block);
    return lines;
}

}  // namespace content_tool
