#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/anim/particle_system.h"
#include "engine/math/quaternion.h"
#include "game/quiz/ui_manager_tutorial.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiz_test {
namespace {

// The deck as the game scene sets it up: a deck root with the card parent
// below it, the question panel, the tutorial overlay, two opponent
// characters, and the four state reactions wired to the state controller.
// The camera looks at the place the deck moves to.
class Deck : public QuizTest {
  protected:
    Deck() {
        {
            engine::World::Build build(w.world);
            deckRoot = &w.world.CreateObject("DeckRoot");
            deckRoot->transform().SetPosition({0, -3, -5});
            auto& cards = deckRoot->CreateChild("Cards");
            panel = &w.world.CreateObject("QuestionPanel");
            characters = &w.world.CreateObject("Characters");
            auto& ui = w.world.CreateObject("UIManager");
            hand = &ui.CreateChild("Hand");
            leftArrow = &ui.CreateChild("LeftArrow");
            rightArrow = &ui.CreateChild("RightArrow");
            leftArrow->SetActive(false);
            rightArrow->SetActive(false);
            tutorial = ui.AddComponent<UIManagerTutorial>();
            tutorial->_tutorialHand = hand;
            tutorial->_leftArrow = leftArrow;
            tutorial->_rightArrow = rightArrow;

            auto& deckObject = w.world.CreateObject("SwipeManager");
            particles = deckObject.AddComponent<engine::ParticleSystem>();
            deck = deckObject.AddComponent<SwipeManager>();
            deck->_uiManager = tutorial;
            deck->_questionDescription = panel;
            deck->_swipeObject = CardTemplate();
            deck->_swipeParent = &cards;
            deck->_characterParent = characters;
            deck->_characterPrefabList = {{"Knight", nullptr}, {"Wizard", nullptr}};
            deck->_opponentPS = particles;
            deck->_questionList = {Question({true, false, true})};
        }
        controller->OnGameStateChangeCategory.AddWired(deck, &SwipeManager::OnCategoryState);
        controller->OnGameStateChangePlaying.AddWired(deck, &SwipeManager::OnGameplayState);
        controller->OnGameStateChangeLevelComplete.AddWired(deck,
                                                            &SwipeManager::OnLevelCompleteState);
        controller->OnGameStateChangeLevelFail.AddWired(deck, &SwipeManager::OnLevelFailState);
        camera->transform().SetPosition({0.02f, 0.82f, -14.5f});
        SwipeManager::OnCurrentLevelStart.Add([this] { ++levelStarts; });
        SwipeManager::OnTutorialFinished.Add([this] { ++tutorialEnds; });
        swipes.Listen();
        w.Frame();  // MAIN_MENU
    }

    void TutorialDone(bool done) { GlobalVariables::GameData->Player.TutorialFinished = done; }

    const std::vector<engine::Ref<Swipeable>>& Cards() const { return deck->SwipeableList(); }
    /// Which cards of the deck can be pressed, in list order.
    std::vector<bool> Touchable() const {
        std::vector<bool> out;
        for (const auto& card : Cards())
            out.push_back(card->object().GetComponent<engine::BoxCollider>()->enabled());
        return out;
    }
    /// Drags the card at `index` sideways by `dx` pixels from its screen point.
    void Swipe(std::size_t index, float dx) {
        const engine::Vector3 at = engine::Camera::Main(w.world)->WorldToScreenPoint(
            Cards()[index]->transform().position());
        w.Drag({at.x, at.y}, {at.x + dx, at.y}, 5);
    }

    SwipeLog swipes;  // before the world: cards raise into it
    int levelStarts = 0;
    int tutorialEnds = 0;
    engine::Object* deckRoot = nullptr;
    engine::Object* panel = nullptr;
    engine::Object* characters = nullptr;
    engine::Object* hand = nullptr;
    engine::Object* leftArrow = nullptr;
    engine::Object* rightArrow = nullptr;
    UIManagerTutorial* tutorial = nullptr;
    engine::ParticleSystem* particles = nullptr;
    SwipeManager* deck = nullptr;
};

std::size_t CountCards(engine::World& world) {
    std::size_t n = 0;
    for (auto* scene : {world.activeScene(), &world.DefaultScene()})
        if (scene) n = std::max(n, scene->FindComponents<Swipeable>(true).size());
    return n;
}

TEST_F(Deck, DealsOneCardPerPictureAndOneIsTouchableAtATime) {
    TutorialDone(true);
    Enter(GameStates::PLAYING);
    ASSERT_EQ(Cards().size(), 3u);
    EXPECT_EQ(Touchable(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(levelStarts, 1);
    std::vector<bool> answers;
    for (const auto& card : Cards()) answers.push_back(card->Answer());
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));

    w.RunFor(0.05);
    EXPECT_EQ(Touchable(), (std::vector<bool>{false, false, false}));
    w.RunFor(0.1);
    EXPECT_EQ(Touchable(), (std::vector<bool>{true, false, false}));

    w.RunFor(1);  // the deck root has moved and turned into place
    EXPECT_EQ(deckRoot->transform().position(), SwipeManager::_spawnedPosition);
    EXPECT_LT(engine::Angle(deckRoot->transform().rotation(),
                            engine::Quaternion::Euler(SwipeManager::_spawnedRotation)),
              0.01f);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Cards()[i]->transform().localPosition().y, -0.0005f * static_cast<float>(i),
                    1e-7f);
        EXPECT_TRUE(Cards()[i]->InitialRotation() == deckRoot->transform().eulerAngles());
    }

    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Swipe(i, i % 2 ? -300.0f : 300.0f);
        EXPECT_EQ(swipes.answers.size(), i + 1);
        EXPECT_EQ(Touchable(), (std::vector<bool>{false, false, false}));
        w.RunFor(0.55);
        std::vector<bool> expected(3, false);
        if (i + 1 < 3) expected[i + 1] = true;
        EXPECT_EQ(Touchable(), expected);
    }
    EXPECT_EQ(deck->CurrentSwipedCount(), 4);
}

TEST_F(Deck, ShortReleaseReturnsTheCardWithoutAdvancing) {
    TutorialDone(true);
    Enter(GameStates::PLAYING);
    w.RunFor(1.2);
    Swipe(0, 60);
    w.RunFor(0.6);
    EXPECT_EQ(Touchable(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(deck->CurrentSwipedCount(), 1);
    EXPECT_TRUE(swipes.answers.empty());
}

TEST_F(Deck, FreshSavePlaysTheTutorialBeforeTheFirstCard) {
    TutorialDone(false);
    Enter(GameStates::PLAYING);
    w.RunFor(3);
    EXPECT_EQ(Touchable(), (std::vector<bool>{false, false, false}));
    // The hand stands a quarter screen right of the centre: the card follows
    // it by ((810 - 540) / 540) / 20 and leans to the yes side.
    hand->transform().SetPosition({810, 700, 0});
    deck->OnTutorialStart();
    w.RunFor(0.7);
    EXPECT_TRUE(leftArrow->activeSelf());
    EXPECT_FALSE(rightArrow->activeSelf());
    w.RunFor(1.3);  // 0.8 s into the countdown
    EXPECT_FALSE(leftArrow->activeSelf());
    EXPECT_TRUE(rightArrow->activeSelf());
    EXPECT_NEAR(Cards()[0]->transform().localPosition().x, 0.025f, 1e-6f);
    EXPECT_NEAR(Cards()[0]->transform().localEulerAngles().y, 12.5f, 1e-3f);
    w.RunFor(1.8);  // 2.6 s into it
    EXPECT_FALSE(leftArrow->activeSelf());
    EXPECT_FALSE(rightArrow->activeSelf());
    w.RunFor(1.3);  // 3.9 s
    EXPECT_EQ(tutorialEnds, 0);
    EXPECT_FALSE(GlobalVariables::GameData->Player.TutorialFinished);
    w.RunFor(0.15);
    EXPECT_EQ(tutorialEnds, 1);
    EXPECT_EQ(Touchable(), (std::vector<bool>{false, false, false}));
    w.RunFor(0.15);
    EXPECT_EQ(Touchable(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(GlobalVariables::GameData->Player.TutorialFinished);
    w.RunFor(2);
    EXPECT_EQ(tutorialEnds, 1);
}

TEST_F(Deck, TutorialCutShortByTheLevelEndClosesTheOverlayOnly) {
    TutorialDone(false);
    Enter(GameStates::PLAYING);
    deck->OnTutorialStart();
    w.RunFor(1.5);
    Enter(GameStates::LEVEL_COMPLETE);
    w.RunFor(0.5);
    EXPECT_EQ(tutorialEnds, 1);
    EXPECT_FALSE(leftArrow->activeSelf());
    EXPECT_FALSE(rightArrow->activeSelf());
    EXPECT_FALSE(GlobalVariables::GameData->Player.TutorialFinished);
}

TEST_F(Deck, LevelEndDestroysTheDeckAFifthOfASecondLater) {
    for (GameStates end : {GameStates::LEVEL_COMPLETE, GameStates::LEVEL_FAIL}) {
        SCOPED_TRACE(static_cast<int>(end));
        TutorialDone(true);
        Enter(GameStates::PLAYING);
        w.RunFor(0.5);
        Enter(end);
        EXPECT_TRUE(Cards().empty());
        w.RunFor(0.15);
        EXPECT_EQ(CountCards(w.world), 3u);
        w.RunFor(0.1);
        EXPECT_EQ(CountCards(w.world), 0u);
    }
}

TEST_F(Deck, RetryInTheMiddleOfALevelDealsOnlyTheNewDeck) {
    TutorialDone(true);
    Enter(GameStates::PLAYING);
    w.RunFor(1.2);
    Swipe(0, 300);
    Enter(GameStates::CATEGORY);
    Enter(GameStates::BETTING);
    Enter(GameStates::PLAYING);
    w.RunFor(0.3);
    EXPECT_EQ(CountCards(w.world), 3u);
    EXPECT_EQ(Touchable(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(levelStarts, 2);
}

TEST_F(Deck, BackFromTheSettingsTheLevelGoesOn) {
    TutorialDone(true);
    Enter(GameStates::PLAYING);
    w.RunFor(1.2);
    const std::vector<engine::Ref<Swipeable>> dealt = Cards();
    Swipe(0, 300);
    Enter(GameStates::SETTINGS);
    Enter(GameStates::PLAYING);
    EXPECT_EQ(Cards(), dealt);
    EXPECT_EQ(levelStarts, 1);
    w.RunFor(0.6);
    EXPECT_EQ(CountCards(w.world), 3u);
    EXPECT_EQ(Touchable(), (std::vector<bool>{false, true, false}));
}

TEST_F(Deck, QuestionFollowsTheLevelIndexNotTheWheel) {
    // Both questions show the same picture, with opposite answers.
    auto shared = engine::MakeTexture("cat", 64, 64);
    auto first = std::make_shared<SO_Question>();
    first->ImageList.Add(shared, true);
    auto second = std::make_shared<SO_Question>();
    second->ImageList.Add(shared, false);
    second->ImageList.Add(engine::MakeTexture("dog", 64, 64), true);
    deck->_questionList = {first, second};
    levels->_levelIndex = 1;
    CategorySelectorEvents::OnQuestionCategorySelect.Raise(QuestionCategory::Meme);
    EXPECT_EQ(deck->SelectedQuestionCategory(), QuestionCategory::Meme);
    EXPECT_EQ(deck->GetCurrentQuestion(), second.get());

    Enter(GameStates::PLAYING);
    ASSERT_EQ(Cards().size(), 2u);
    for (const auto& card : Cards()) {
        auto* renderer = card->object().GetComponent<engine::Renderer>();
        const engine::TextureRef picture = renderer->material(2).GetTexture("_BaseMap");
        EXPECT_EQ(card->Answer(), *second->ImageList.Find(picture.get()));
        EXPECT_EQ(renderer->material(0).color, engine::Color::Black());
    }
}

struct ContentError {
    const char* name;
    void (*breakIt)(SwipeManager& deck, LevelManager& levels);
    const char* line;
};

class DeckContentError : public Deck, public testing::WithParamInterface<ContentError> {};

TEST_P(DeckContentError, StopsTheLevelStartWithAnErrorLine) {
    GetParam().breakIt(*deck, *levels);
    TutorialDone(true);
    Enter(GameStates::PLAYING);
    w.RunFor(0.2);
    EXPECT_EQ(w.log.Count(GetParam().line), 1);
    EXPECT_EQ(levelStarts, 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(deck->CurrentSwipedCount() > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeckContentError,
    testing::Values(ContentError{"CardWithoutSwipeable",
                                 [](SwipeManager& d, LevelManager&) {
                                     d._swipeObject = {"Bare", nullptr};
                                 },
                                 " NEW SWIPEABLE IS NULL"},
                    ContentError{"LevelIndexPastTheList",
                                 [](SwipeManager&, LevelManager& l) { l._levelIndex = 1; },
                                 "No question for level index 1"}),
    [](const testing::TestParamInfo<ContentError>& param) { return param.param.name; });

TEST_F(Deck, EmptyQuestionDealsNoCards) {
    deck->_questionList = {Question({})};
    Enter(GameStates::PLAYING);
    EXPECT_TRUE(Cards().empty());
    EXPECT_EQ(levelStarts, 1);
}

TEST_F(Deck, OpponentCharacterComesWithTheRouletteAndGoesAtTheNextCategory) {
    EnemySelectionControllerEvents::OnEnemySelected.Raise(1);
    ASSERT_TRUE(deck->SelectedCharacter());
    EXPECT_EQ(deck->SelectedCharacter()->name(), "Wizard");
    EXPECT_EQ(deck->SelectedCharacter()->transform().parent(), &characters->transform());
    EXPECT_EQ(particles->playCount(), 1);
    Enter(GameStates::CATEGORY);
    w.Frame();
    EXPECT_FALSE(deck->SelectedCharacter());

    EnemySelectionControllerEvents::OnEnemySelected.Raise(2);
    EXPECT_TRUE(w.log.Contains("No opponent character for index 2"));
    EXPECT_EQ(characters->children().size(), 0u);
}

TEST_F(Deck, EveryAnsweredCardIsRecordedBeforeItsSwipeIsAnnounced) {
    auto question = std::make_shared<SO_Question>();
    question->QuestionDescription = "Can it fly?";
    question->ImageList.Add(engine::MakeTexture("emoji:🚀", 64, 64), true);
    question->ImageList.Add(engine::MakeTexture("Pictures/snail.png", 64, 64), false);
    deck->_questionList = {question};
    levels->_levelNumber = 7;
    std::vector<CardAnswer> answers;
    std::vector<std::size_t> swipesSeen;  // swipes announced when each answer was
    CardAnswers::OnCardAnswered.Add([&](const CardAnswer& answer) {
        answers.push_back(answer);
        swipesSeen.push_back(swipes.answers.size());
    });
    TutorialDone(true);
    Enter(GameStates::PLAYING);
    w.RunFor(1.2);  // the first card has been touchable since 0.1 s
    Swipe(0, 60);   // too short: back to the deck, the time runs on
    w.RunFor(0.6);
    ASSERT_TRUE(answers.empty());
    Swipe(0, 300);  // yes
    w.RunFor(0.55);
    Swipe(1, -300);  // no
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(swipesSeen, (std::vector<std::size_t>{0, 1}));
    const bool wentYes[] = {true, false};
    for (std::size_t i = 0; i < 2; ++i) {
        const CardAnswer& a = answers[i];
        EXPECT_EQ(a.level, 7);
        EXPECT_EQ(a.question, "Can it fly?");
        EXPECT_EQ(a.answerYes, Cards()[i]->Answer());
        EXPECT_EQ(a.right, a.answerYes == wentYes[i]);
        EXPECT_EQ(a.picture, a.answerYes ? "🚀" : "Pictures/snail.png");
    }
    // From 0.1 s to the second drag's release, a few frames after 1.8 s.
    EXPECT_GT(answers[0].touchableToReleaseMs, 1700);
    EXPECT_LT(answers[0].touchableToReleaseMs, 2000);
    // The second card: touchable half a second after the first went, and
    // released 0.05 s and a drag later.
    EXPECT_GT(answers[1].touchableToReleaseMs, 40);
    EXPECT_LT(answers[1].touchableToReleaseMs, 200);
}

}  // namespace
}  // namespace quiz_test
