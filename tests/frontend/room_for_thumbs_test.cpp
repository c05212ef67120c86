// Room for thumbs, read from what the painting walk draws, with one CSS
// pixel a drawable pixel: on the phones, the tablet and the landscape
// shapes every button and switch is at least 44 x 44, no text is below 12,
// the flying coins pass under the question, a landscape screen puts the
// question and the scores beside the deck and dims the whole of it, the
// YES and NO stamps stand out from the card (3:1 at least), and the level's
// viewers stand clear of the title, PLAY, the roulette, the wheel, the
// question, the scores and (turned) the deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/frontend/draw_list.h"
#include "app/frontend/screen_viewport.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_raycast.h"
#include "game/duel/enemy_bar_controller.h"
#include "game/duel/enemy_selection_controller.h"
#include "game/persistence/level_manager.h"
#include "game/quiz/category_selector.h"
#include "game/settings/player_settings_panel.h"
#include "tests/scenes/scene_fixture.h"

namespace {

using frontend::DrawList;

struct Box {
    float left, top, right, bottom;  // drawable pixels, y down
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

/// The smallest box around some points (at least one).
template <class Points>
Box BoxAround(const Points& points) {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const engine::Vector2& p : points) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

Box BoxOf(const DrawList::Image& image) {
    return BoxAround(image.corners);
}

/// WCAG's relative luminance and contrast ratio.
float Luminance(engine::Color c) {
    const auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// Whether `p` lies inside the convex quadrilateral of a face's corners.
bool Inside(const DrawList::Face& face, engine::Vector2 p) {
    const int n = DrawList::kFaceGrid;
    const engine::Vector2 q[4] = {face.point(0, 0), face.point(n, 0), face.point(n, n),
                                  face.point(0, n)};
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const engine::Vector2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s == 0) continue;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

struct Size {
    int width, height;
    frontend::SafeInsets insets{};  ///< drawable pixels: a notch, a home bar
};

class RoomForThumbs : public scene_test::GameSceneTest, public testing::WithParamInterface<Size> {
  protected:
    void SetUp() override {
        options.buildType = LevelManager::BuildTypes::RELEASE;
        Start();
        w.world.screen() =
            frontend::ScreenFor(GetParam().width, GetParam().height, GetParam().insets);
        w.Frame();
    }
    bool Landscape() const { return GetParam().width > GetParam().height; }

    const DrawList& Draw() {
        list.Build(w.world, frontend::ScreenViewport::Fit(w.world.screen(), GetParam().width,
                                                          GetParam().height));
        return list;
    }
    const DrawList::Image* Drawn(const engine::Object& o) {
        const auto* image = o.GetComponent<engine::Image>();
        for (const DrawList::Image& drawn : list.images())
            if (drawn.source == image) return &drawn;
        return nullptr;
    }
    int ItemOf(const engine::Object& o) {
        const auto* image = o.GetComponent<engine::Image>();
        for (std::size_t i = 0; i < list.items().size(); ++i) {
            const DrawList::Item& item = list.items()[i];
            if (item.kind == DrawList::Kind::Image && list.images()[item.index].source == image)
                return static_cast<int>(i);
        }
        return -1;
    }
    const DrawList::Label* DrawnLabel(const engine::Object& o) {
        for (const DrawList::Label& label : list.labels())
            if (&label.transform->object() == &o) return &label;
        return nullptr;
    }

    /// Every shown button and switch at least 44 x 44, every text at least 12.
    void ExpectRoom(const std::string& step) {
        SCOPED_TRACE(step);
        Draw();
        int buttons = 0;
        for (engine::Canvas* canvas : engine::UI::RootCanvases(w.world)) {
            std::vector<engine::Button*> found;
            canvas->object().GetComponentsInChildren(found);
            for (const engine::Button* button : found) {
                if (!button->isActiveAndEnabled()) continue;
                const DrawList::Image* drawn = Drawn(button->object());
                ASSERT_NE(drawn, nullptr) << button->object().name() << " is not drawn";
                const Box b = BoxOf(*drawn);
                EXPECT_GE(b.right - b.left, 44 - 0.01f) << button->object().name();
                EXPECT_GE(b.bottom - b.top, 44 - 0.01f) << button->object().name();
                ++buttons;
            }
        }
        EXPECT_GT(buttons, 0);
        for (const DrawList::Label& label : list.labels())
            EXPECT_GE(label.pixelSize, 12 - 0.01f)
                << "\"" << *label.text << "\" on " << label.transform->object().name();
    }

    /// Whether an image drawn from `o` covers the whole drawable.
    bool CoversAll(const engine::Object& o) {
        Draw();
        const DrawList::Image* drawn = Drawn(o);
        if (!drawn) return false;
        const Box b = BoxOf(*drawn);
        // Half a pixel of rounding at the edges is no gap.
        return b.left <= 0.5f && b.top <= 0.5f &&
               b.right >= static_cast<float>(GetParam().width) - 0.5f &&
               b.bottom >= static_cast<float>(GetParam().height) - 0.5f;
    }

    void Answer(bool right) {
        Swipeable* card = TouchableCard();
        ASSERT_NE(card, nullptr);
        const bool yes = card->Answer() == right;
        // Past the release threshold, a seventh of the screen's width.
        const float past = static_cast<float>(w.world.screen().width) / 7 + 100;
        DragTopCard(yes ? past : -past);
    }
    void WaitForCard() {
        for (int i = 0; i < 900 && !TouchableCard(); ++i) w.Frame();
        ASSERT_NE(TouchableCard(), nullptr);
    }
    /// The first card touchable and the deck moved in (a second's move).
    void PlayToSettledDeck() {
        GlobalVariables::GameData->Player.TutorialFinished = true;
        PlayToLevel();
        w.RunFor(1.1);
        WaitForCard();
    }

    /// The touchable card's rectangle on the drawable.
    Box CardBox() {
        const Swipeable* card = TouchableCard();
        const auto* collider = card->object().GetComponent<engine::BoxCollider>();
        const frontend::ScreenViewport v =
            frontend::ScreenViewport::Fit(w.world.screen(), GetParam().width, GetParam().height);
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                const engine::Vector3 world = card->transform().TransformPoint(
                    {collider->size.x * sx, 0, collider->size.z * sz});
                const engine::Vector3 screen = game.camera->WorldToScreenPoint(world);
                const engine::Vector2 d = v.ToDrawable({screen.x, screen.y});
                b.left = std::min(b.left, d.x);
                b.right = std::max(b.right, d.x);
                b.top = std::min(b.top, d.y);
                b.bottom = std::max(b.bottom, d.y);
            }
        return b;
    }

    DrawList list;
};

TEST_P(RoomForThumbs, EveryScreenHasRoomForThumbsAndReadableText) {
    ExpectRoom("main menu");
    Tap(game.playerSettings.mainMenuButton);
    ExpectRoom("player settings");
    EXPECT_TRUE(CoversAll(*game.playerSettings.controller->Panel))
        << "the settings' dimming leaves part of the screen";
    Tap(game.playerSettings.closeButton);
    Tap(game.playButton);
    ExpectRoom("category");
    w.RunFor(2.6);
    ExpectRoom("betting");
    Tap(game.betButton);
    w.RunFor(3.5);
    ExpectRoom("the tutorial");
    WaitForCard();
    ExpectRoom("playing");
    Answer(false);
    ExpectRoom("the right answer after a wrong one");
    WaitForCard();
    Answer(false);
    WaitForCard();
    Answer(false);
    w.RunFor(1.2);
    ASSERT_EQ(State(), GameStates::LEVEL_FAIL);
    w.RunFor(1);
    ExpectRoom("level failed");
    EXPECT_TRUE(CoversAll(*game.screens->StageFailCanvas->FindChild("Veil")));
}

// The coins fly on a layer under the game screen: the question panel (and
// its text) is drawn over every coin.
TEST_P(RoomForThumbs, FlyingCoinsPassUnderTheQuestion) {
    GlobalVariables::GameData->Player.TutorialFinished = true;
    PlayToLevel();
    WaitForCard();
    Answer(true);
    int frames = 0;
    for (; Coins() > 0; ++frames) {
        Draw();
        const int panel = ItemOf(*game.deck->_questionDescription);
        ASSERT_GE(panel, 0);
        for (const auto& coin : game.screens->_moneyParent->children()) {
            const int item = ItemOf(*coin);
            ASSERT_GE(item, 0);
            EXPECT_LT(item, panel) << "a coin is drawn over the question";
        }
        w.Frame();
    }
    EXPECT_GT(frames, 30);
}

// Landscape: the question on one side of the deck, the scores on the other,
// both level with it rather than above it.
TEST_P(RoomForThumbs, ALandscapeScreenPutsTheQuestionAndScoresBesideTheDeck) {
    if (!Landscape()) GTEST_SKIP() << "portrait";
    PlayToSettledDeck();
    Draw();
    const Box card = CardBox();
    const Box question = BoxOf(*Drawn(*game.deck->_questionDescription));
    const Box scores = BoxOf(*Drawn(game.scoreBar->object()));
    EXPECT_LT(question.right, card.left);
    EXPECT_GT(scores.left, card.right);
    for (const Box& side : {question, scores}) {
        EXPECT_LT(side.top, card.bottom);
        EXPECT_GT(side.bottom, card.top);
    }
}

// The stamps' words against the card's paper, as drawn: the answer labels
// over the card while it is dragged, and the right answer after a wrong one.
TEST_P(RoomForThumbs, TheYesAndNoStampsStandOutFromTheCard) {
    PlayToSettledDeck();
    Swipeable* card = TouchableCard();
    const engine::Vector2 from = OnScreen(*card);
    const frontend::ScreenViewport v =
        frontend::ScreenViewport::Fit(w.world.screen(), GetParam().width, GetParam().height);
    const engine::Vector2 centre = v.ToDrawable(from);
    for (float side : {40.0f, -40.0f}) {
        w.Press(from);
        w.MoveTo({from.x + side, from.y}, 5);
        Draw();
        // The card's paper: the untextured opaque face under its centre that is not its frame.
        const DrawList::Face* paper = nullptr;
        for (const DrawList::Face& face : list.faces())
            if (!face.texture && face.color.a >= 1 && Luminance(face.color) > 0.1f &&
                Inside(face, {centre.x + side * v.scale, centre.y}))
                paper = &face;
        ASSERT_NE(paper, nullptr);
        const engine::Object& label = *(side > 0 ? game.deck->YesText() : game.deck->NoText());
        ASSERT_TRUE(label.activeInHierarchy());
        const DrawList::Label* word = DrawnLabel(*label.FindChild("Word"));
        ASSERT_NE(word, nullptr);
        EXPECT_GE(Contrast(word->color, paper->color), 3) << *word->text;
        w.MoveTo(from, 5);
        w.Release();
        w.RunFor(0.6);
    }
    for (const engine::Ref<engine::Object>& stamp : {game.rightAnswerYes, game.rightAnswerNo}) {
        stamp->SetActive(true);
        Draw();
        const DrawList::Image* plate = Drawn(*stamp);
        const DrawList::Label* word = DrawnLabel(*stamp->FindChild("Word"));
        ASSERT_TRUE(plate && word);
        EXPECT_GE(Contrast(word->color, plate->color), 3) << *word->text;
        stamp->SetActive(false);
    }
}

// The level's viewers stand beside what the player reads, on every shape:
// clear of the menu's title and PLAY, of the roulette and the wheel while
// the opponent is drawn and the bet placed, and of the question, the scores
// and the deck in play; and on the screen, where they can be seen. A level
// of four viewers puts one at each place there is. Turning the screen moves
// them to the other shape's places and back.
class ViewersStandClear : public RoomForThumbs {
  protected:
    void SetUp() override {
        content.levels[0].viewers = {"emoji:🐻", "emoji:🐰", "emoji:🐸", "emoji:🐱"};
        RoomForThumbs::SetUp();
    }

    /// The rectangle of each viewer of the level as last drawn, in their order.
    std::vector<Box> Viewers() {
        std::vector<Box> boxes;
        const engine::Object& environment = *game.levels->EnvironmentPosition;
        EXPECT_EQ(environment.children().size(), 1u) << "one level at a time";
        for (const auto& child : environment.children().front()->children()) {
            if (child->name() != "Viewer") continue;
            const engine::Texture* picture = child->GetComponent<engine::Renderer>()
                                                 ->sharedMaterial()
                                                 ->GetTexture(engine::Material::kBaseMap)
                                                 .get();
            int drawn = 0;
            for (const DrawList::Face& face : list.faces()) {
                if (face.texture != picture) continue;
                ++drawn;
                boxes.push_back(BoxAround(face.points));
            }
            EXPECT_EQ(drawn, 1) << "viewer " << boxes.size();
        }
        return boxes;
    }

    /// The rectangle round everything drawn of `o` and the objects below it.
    Box Shown(const engine::Object& o) {
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        const auto add = [&b](const Box& part) {
            b = {std::min(b.left, part.left), std::min(b.top, part.top),
                 std::max(b.right, part.right), std::max(b.bottom, part.bottom)};
        };
        const auto below = [&o](const engine::Object& part) {
            for (const engine::Object* p = &part; p; p = p->parent())
                if (p == &o) return true;
            return false;
        };
        for (const DrawList::Image& image : list.images())
            if (image.source && below(image.source->object())) add(BoxOf(image));
        for (const DrawList::Label& label : list.labels()) {
            if (!below(label.transform->object())) continue;
            const engine::Rect& r = label.inner;
            for (const engine::Vector2 corner :
                 {label.ToDrawable(r.x, r.y), label.ToDrawable(r.x + r.width, r.y + r.height)})
                add({corner.x, corner.y, corner.x, corner.y});
        }
        return b;
    }

    /// Every viewer as last drawn inside the game's area, none over any of
    /// `parts`. Upright only the first two: the third and fourth places
    /// there are the bottom corners, beside PLAY and touching it (every
    /// level has two viewers).
    void ExpectClear(const std::string& step,
                     const std::vector<std::pair<std::string, Box>>& parts) {
        SCOPED_TRACE(step);
        const std::vector<Box> viewers = Viewers();
        ASSERT_EQ(viewers.size(), 4u);
        const DrawList::Backdrop& area = list.backdrop();
        for (std::size_t i = 0; i < (LandscapeNow() ? 4u : 2u); ++i) {
            const Box& v = viewers[i];
            EXPECT_TRUE(v.left >= area.x - 0.5f && v.top >= area.y - 0.5f &&
                        v.right <= area.x + area.width + 0.5f &&
                        v.bottom <= area.y + area.height + 0.5f)
                << "viewer " << i << " leaves the screen";
            for (const auto& [name, part] : parts) {
                ASSERT_LT(part.left, part.right) << name << " is not drawn";
                EXPECT_FALSE(v.Overlaps(part))
                    << "viewer " << i << " (" << v.left << ", " << v.top << ") - (" << v.right
                    << ", " << v.bottom << ") over " << name << " (" << part.left << ", "
                    << part.top << ") - (" << part.right << ", " << part.bottom << ")";
            }
        }
    }

    bool LandscapeNow() { return w.world.screen().width > w.world.screen().height; }

    void ExpectClearOfTheMenu(const std::string& step) {
        const engine::Object& menu = *game.screens->MainMenuCanvas;
        ExpectClear(step, {{"the title", Shown(*menu.FindChild("Title"))},
                           {"the title's DUEL", Shown(*menu.FindChild("Subtitle"))},
                           {"PLAY", Shown(game.playButton->object())}});
    }
    void ExpectClearOfTheBoard(const std::string& step) {
        Draw();
        const engine::Object& board = *game.duelBoard;
        const EnemySelectionController& roulette = *game.roulette;
        std::vector<std::pair<std::string, Box>> parts = {
            {"the roulette's left head", Shown(roulette._headImageLeft->object())},
            {"the roulette's drawn head", Shown(roulette._headImageMiddle->object())},
            {"the roulette's right head", Shown(roulette._headImageRight->object())},
            {"the wheel", Shown(game.wheel->object())},
            {"the wheel's pointer", Shown(*board.FindChild("WheelPointer"))}};
        // Shown once the roulette has drawn.
        if (game.opponentCard->activeInHierarchy())
            parts.emplace_back("the rival's banner", Shown(*game.opponentCard));
        ExpectClear(step, parts);
    }
};

TEST_P(ViewersStandClear, OfWhatThePlayerReadsOnEveryScreen) {
    Draw();
    ExpectClearOfTheMenu("main menu");
    const std::vector<Box> places = Viewers();

    // Turned the other way, as a phone rotated or a window resized, and back.
    const Size& size = GetParam();
    w.world.screen() = frontend::ScreenFor(size.height, size.width);
    w.Frame();
    list.Build(w.world, frontend::ScreenViewport::Fit(w.world.screen(), size.height, size.width));
    ExpectClearOfTheMenu("main menu turned");
    w.world.screen() = frontend::ScreenFor(size.width, size.height, size.insets);
    w.Frame();
    Draw();
    const std::vector<Box> back = Viewers();
    ASSERT_EQ(back.size(), places.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_NEAR(back[i].left, places[i].left, 0.01f) << "viewer " << i;
        EXPECT_NEAR(back[i].top, places[i].top, 0.01f) << "viewer " << i;
    }

    Tap(game.playButton);
    ExpectClearOfTheBoard("the roulette turning");
    w.RunFor(2.6);
    ExpectClearOfTheBoard("betting");

    PlayToSettledDeck();
    Draw();
    std::vector<std::pair<std::string, Box>> parts = {
        {"the question", Shown(*game.deck->_questionDescription)},
        {"the scores", Shown(game.scoreBar->object())},
        {"the money", Shown(*game.screens->_moneyUITransform->parent())}};
    // Upright the viewers stand half behind the deck, at its sides.
    if (Landscape()) parts.emplace_back("the deck", CardBox());
    ExpectClear("playing", parts);
}

// The three sizes a phone player meets (portrait, landscape, a laptop's
// window) and the five of scripts/screen_sizes.sh.
INSTANTIATE_TEST_SUITE_P(Sizes, RoomForThumbs,
                         testing::Values(Size{390, 844}, Size{844, 390}, Size{1280, 720},
                                         Size{360, 640}, Size{412, 915}, Size{768, 1024}),
                         [](const testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

// The same, and a turned phone with its notch and home bar.
INSTANTIATE_TEST_SUITE_P(Sizes, ViewersStandClear,
                         testing::Values(Size{390, 844}, Size{844, 390}, Size{1280, 720},
                                         Size{360, 640}, Size{412, 915}, Size{768, 1024},
                                         Size{844, 390, {47, 47, 0, 21}}),
                         [](const testing::TestParamInfo<Size>& size) {
                             const Size& s = size.param;
                             return std::to_string(s.width) + "x" + std::to_string(s.height) +
                                    (s.insets.bottom > 0 ? "Notched" : "");
                         });

}  // namespace
