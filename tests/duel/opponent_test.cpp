#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/duel/enemy_animation_controller.h"
#include "game/duel/enemy_card_handler.h"
#include "game/duel/enemy_selection_controller.h"
#include "game/duel/enemy_selector.h"
#include "tests/duel/duel_fixture.h"

namespace duel_test {
namespace {

class OpponentTest : public DuelTest {
  protected:
    OpponentTest() {
        auto& o = w.world.CreateObject("Roulette");
        roulette = o.AddComponent<EnemySelectionController>();
        heads = {engine::MakeTexture("a", 1, 1), engine::MakeTexture("b", 1, 1),
                 engine::MakeTexture("c", 1, 1)};
        roulette->_enemySelectorList = heads;
        roulette->_headImageLeft = o.CreateChild("left").AddComponent<engine::Image>();
        roulette->_headImageRight = o.CreateChild("right").AddComponent<engine::Image>();
        roulette->_headImageMiddle = o.CreateChild("middle").AddComponent<engine::Image>();
        controller->OnGameStateChangeCategory.AddWired(roulette,
                                                       &EnemySelectionController::OnCategoryState);
        EnemySelectionController::OnEnemySelected.Add([this](int index) {
            announced.push_back(index);
            stateAtAnnouncement.push_back(Current());
        });
        w.Frame();  // MAIN_MENU; the roulette fills its slots at start
    }

    /// The middle slot's head and the selected index agree, and all three
    /// slots show different heads.
    void ExpectConsistentSlots() const {
        const std::set<const engine::Texture*> shown = {roulette->_headImageLeft->sprite.get(),
                                                        roulette->_headImageRight->sprite.get(),
                                                        roulette->_headImageMiddle->sprite.get()};
        EXPECT_EQ(shown.size(), 3u);
        EXPECT_EQ(roulette->_headImageMiddle->sprite,
                  heads[static_cast<std::size_t>(roulette->SelectedEnemyIndex())]);
    }

    EnemySelectionController* roulette = nullptr;
    std::vector<engine::TextureRef> heads;
    std::vector<int> announced;
    std::vector<GameStates> stateAtAnnouncement;
};

TEST_F(OpponentTest, TheRouletteRefillsSevenTimesThenMovesToBettingAndAnnouncesTheMiddleHead) {
    ExpectConsistentSlots();
    Enter(GameStates::CATEGORY);
    int refills = 0;
    const engine::Texture* last = roulette->_headImageMiddle->sprite.get();
    int lastIndex = roulette->SelectedEnemyIndex();
    while (Current() == GameStates::CATEGORY && w.world.time().time < 5.0) {
        w.Frame();
        ExpectConsistentSlots();
        if (roulette->_headImageMiddle->sprite.get() != last ||
            roulette->SelectedEnemyIndex() != lastIndex)
            ++refills;
        last = roulette->_headImageMiddle->sprite.get();
        lastIndex = roulette->SelectedEnemyIndex();
    }
    EXPECT_LE(refills, 7);  // a refill may draw the same middle head again
    // BETTING 2.55 s after CATEGORY (the first frame here started at 1/60 s).
    EXPECT_NEAR(w.world.time().time, 2.55 + 1.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_EQ(Current(), GameStates::BETTING);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], roulette->SelectedEnemyIndex());
    EXPECT_EQ(stateAtAnnouncement[0], GameStates::BETTING);
}

TEST_F(OpponentTest, TheRouletteChangesTheStateOnlyWhileTheGameIsStillInCategory) {
    // The wheel (or anything else) moved the game on before the roulette ended.
    struct Case {
        GameStates movedTo;
    };
    for (const Case c : {Case{GameStates::BETTING}, Case{GameStates::PLAYING}}) {
        SCOPED_TRACE(ToString(c.movedTo));
        announced.clear();
        Enter(GameStates::CATEGORY);
        w.RunFor(1.0);
        Enter(c.movedTo);
        stateLog.states.clear();
        w.RunFor(2.0);
        EXPECT_TRUE(stateLog.states.empty());
        EXPECT_EQ(Current(), c.movedTo);
        EXPECT_EQ(announced.size(), 1u);  // the opponent is still announced
    }
}

TEST_F(OpponentTest, EnteringCategoryAgainRestartsTheRouletteSoOneOpponentIsAnnounced) {
    Enter(GameStates::CATEGORY);
    w.RunFor(1.5);
    Enter(GameStates::CATEGORY);
    w.RunFor(2.0);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Current(), GameStates::CATEGORY);
    w.RunFor(0.6);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(stateLog.Count(GameStates::BETTING), 1);
}

TEST_F(OpponentTest, TheCardShowsOnAnnouncementAndHidesOnTheNextCategory) {
    auto& o = w.world.CreateObject("EnemyCard");
    auto* card = o.AddComponent<EnemyCardHandler>();
    card->_cardParent = &o.CreateChild("card");
    card->_cardParent->SetActive(false);
    w.Frame();  // subscribes to the states
    Enter(GameStates::CATEGORY);
    w.RunFor(2.6);
    EXPECT_TRUE(card->_cardParent->activeSelf());
    Enter(GameStates::CATEGORY);
    EXPECT_FALSE(card->_cardParent->activeSelf());
}

TEST_F(OpponentTest, TheFigureReactsToEachAnswerWhileEnabled) {
    auto& o = w.world.CreateObject("Figure");
    auto* animator = o.AddComponent<engine::Animator>();
    animator->SetEnabled(false);
    auto& holder = w.world.CreateObject("FigureController");
    holder.SetActive(false);
    auto* figure = holder.AddComponent<EnemyAnimationController>();
    figure->_myAnimator = animator;
    holder.SetActive(true);
    EXPECT_TRUE(animator->enabled());  // switched on when enabled
    Swipe(true);
    Swipe(false);
    figure->SetEnabled(false);
    Swipe(true);
    EXPECT_EQ(animator->triggerLog(), (std::vector<std::string>{"isDefeat", "isVictory"}));
}

TEST_F(OpponentTest, TheMarkerHidesItsPictureAndSlidesBackOnLevelComplete) {
    auto& o = w.world.CreateObject("Marker");
    o.transform().SetPosition({10, 20, 0});
    o.SetActive(false);
    auto* marker = o.AddComponent<EnemySelector>();
    marker->_selectorImage = o.CreateChild("picture").AddComponent<engine::Image>();
    o.SetActive(true);
    EXPECT_FALSE(marker->_selectorImage->enabled());
    w.Frame();
    o.transform().SetPosition({300, 20, 0});
    Enter(GameStates::LEVEL_COMPLETE);
    w.RunFor(0.25);
    EXPECT_GT(o.transform().position().x, 10.0f);
    w.RunFor(0.3);
    EXPECT_EQ(o.transform().position(), engine::Vector3(10, 20, 0));
}

}  // namespace
}  // namespace duel_test
