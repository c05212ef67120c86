// The screens of the game scene, one function each, laid out for a portrait
// 1080 x 1920 screen: titles at the top, the cards in the middle (the deck's
// centre appears at kDeckScreenY), buttons at the bottom where a thumb
// reaches. The opponent's figure stands at kOpponentScreenPoint, so the top
// right corner beside the score bar is kept free on the betting and game
// screens.
#include <string>

#include "engine/scene/object.h"
#include "game/duel/bet_handler.h"
#include "game/duel/enemy_bar_controller.h"
#include "game/duel/enemy_card_handler.h"
#include "game/duel/enemy_selection_controller.h"
#include "game/duel/enemy_selector.h"
#include "game/duel/level_end_text_handler.h"
#include "game/duel/level_result_reveal.h"
#include "game/duel/resource_panel_ui.h"
#include "game/duel/score_manager.h"
#include "game/duel/ui_manager.h"
#include "game/quiz/card_counter_text.h"
#include "game/quiz/category_selector.h"
#include "game/quiz/category_text.h"
#include "game/quiz/correct_wrong_image.h"
#include "game/quiz/question_description_text.h"
#include "game/quiz/right_answer_reveal.h"
#include "game/quiz/swipe_manager.h"
#include "game/settings/slider_binder.h"
#include "scenes/game_assembly.h"
#include "scenes/templates.h"
#include "scenes/tutorial_hand_motion.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Object;
using engine::Vector2;
using ui::kBottom;
using ui::kCentre;
using ui::kTop;

/// Screens are drawn over the duel board.
constexpr int kBoardOrder = 0;
constexpr int kScreenOrder = 1;
/// The deck's centre, from the screen's centre.
constexpr float kDeckOffsetY = kDeckScreenY - 960;
/// The wheel's centre, from the screen's centre.
constexpr float kWheelY = -40;
/// On a landscape screen (1920 x 1080 laid out): the roulette's middle slot
/// and the wheel's centre, from the screen's centre.
constexpr float kRouletteX = -560;
constexpr float kRouletteY = 150;
constexpr Vector2 kLandscapeWheel{520, -60};
/// How much wider and taller than its screen a veil is: more than any safe
/// area's insets together.
constexpr float kVeilBleed = 1200;

/// A dark veil over the 3D scene behind a screen. The screen covers the safe
/// area only; the veil reaches past it over the strips by a notch or a home
/// bar (whatever lies off the screen is not drawn).
void AddVeil(Object& screen, Color color = ui::kDim) {
    engine::RectTransform& veil = ui::Fill(screen, "Veil");
    veil.sizeDelta = {kVeilBleed, kVeilBleed};
    ui::AddImage(veil.object(), color);
}

/// One slice of the wheel: a radial fill of `share` of a coloured disc,
/// turned by `turn` degrees about the wheel's centre.
void AddWheelSlice(Object& wheel, const std::string& name, float share, float turn,
                   const char* disc) {
    engine::RectTransform& slice = ui::Fill(wheel, name);
    slice.transform().SetLocalEulerAngles({0, 0, turn});
    engine::Image& image = ui::AddImage(slice.object(), ui::kWhite, disc);
    image.type = engine::Image::Type::Filled;
    image.fillMethod = engine::Image::FillMethod::Radial360;
    image.fillAmount = share;
}

}  // namespace

void GameAssembly::BuildDuelBoard() {
    Object& board = ui::Screen(scene, "DuelBoard", kBoardOrder);
    out.duelBoard = &board;

    // The roulette: three head slots, the middle one the opponent, with the
    // marker behind it and the rival banner below once the draw is done.
    auto& markerImage =
        ui::Picture(board, "SelectorMarker", kTop, {0, -420}, {310, 310}, ui::kWhite, "emoji:🟡");
    ui::Landscape(markerImage, kCentre, {kRouletteX, kRouletteY});
    auto* marker = markerImage.object().AddComponent<EnemySelector>();
    marker->_selectorImage = &markerImage;
    selectorMarker = marker;
    EnemySelectionController& roulette = *out.roulette;
    roulette._headImageLeft =
        &ui::Picture(board, "HeadLeft", kTop, {-300, -420}, {190, 190}, ui::kWhite);
    roulette._headImageMiddle =
        &ui::Picture(board, "HeadMiddle", kTop, {0, -420}, {250, 250}, ui::kWhite);
    roulette._headImageRight =
        &ui::Picture(board, "HeadRight", kTop, {300, -420}, {190, 190}, ui::kWhite);
    // On a landscape screen the roulette stands on the left, the wheel on the right.
    ui::Landscape(*roulette._headImageLeft, kCentre, {kRouletteX - 280, kRouletteY});
    ui::Landscape(*roulette._headImageMiddle, kCentre, {kRouletteX, kRouletteY});
    ui::Landscape(*roulette._headImageRight, kCentre, {kRouletteX + 280, kRouletteY});

    engine::RectTransform& cardPlace = ui::Place(board, "OpponentCard", kTop, {0, -600}, {460, 84});
    ui::Landscape(cardPlace, kCentre, {kRouletteX, kRouletteY - 210});
    Object& card = cardPlace.object();
    ui::AddImage(card, ui::kRival);
    ui::AddText(ui::Fill(card, "Caption").object(), "YOUR RIVAL", 48, ui::kWhite);
    card.SetActive(false);  // shown when the roulette has drawn
    opponentCardHandler->_cardParent = &card;
    out.opponentCard = &card;

    // The wheel turns about its centre; a pointer above it marks the
    // category. Read from the wheel's angle a: Common below 90, Unique from
    // 90, Meme from 180, Common again from 270. Turning the wheel by a
    // (anticlockwise) brings its own direction 90 - a under the pointer, so
    // the upper half is Common, the lower right quarter Unique and the lower
    // left quarter Meme. A radial fill runs clockwise from straight down.
    engine::RectTransform& wheelPlace =
        ui::Place(board, "Wheel", kCentre, {0, kWheelY}, {540, 540});
    ui::Landscape(wheelPlace, kCentre, kLandscapeWheel);
    Object& wheel = wheelPlace.object();
    AddWheelSlice(wheel, "Meme", 0.25f, 0, "emoji:🟣");     // lower left
    AddWheelSlice(wheel, "Unique", 0.25f, 90, "emoji:🔵");     // lower right
    AddWheelSlice(wheel, "Common", 0.5f, -90, "emoji:🟠");  // upper half
    ui::Label(wheel, "CommonName", "Common", 50, kCentre, {0, 150}, {300, 70}, ui::kInk);
    ui::Label(wheel, "UniqueName", "Unique", 42, kCentre, {115, -115}, {220, 60}, ui::kWhite);
    ui::Label(wheel, "MemeName", "Meme", 42, kCentre, {-115, -115}, {220, 60}, ui::kWhite);
    auto* selector = wheel.AddComponent<CategorySelector>();
    out.wheel = selector;

    ui::Landscape(ui::Label(board, "WheelPointer", "▼", 100, kCentre, {0, kWheelY + 280},
                            {120, 110}, ui::kWhite),
                  kCentre, kLandscapeWheel + Vector2{0, 280});
    ui::Landscape(
        ui::Picture(board, "WheelHub", kCentre, {0, kWheelY}, {220, 220}, ui::kWhite, "emoji:⚪"),
        kCentre, kLandscapeWheel);
    engine::Text& live = ui::Label(board, "SelectedCategory", "Common", 44, kCentre, {0, kWheelY},
                                   {210, 70}, ui::kInk);
    ui::Landscape(live, kCentre, kLandscapeWheel);
    selector->_selectedCategoryText = &live;
}

void GameAssembly::BuildMainMenuScreen() {
    Object& screen = ui::Screen(scene, "MainMenuCanvas", kScreenOrder);
    AddVeil(screen);
    AddLevelLabel(screen);
    // On a landscape screen: the words and PLAY on the left, the cards on the right.
    ui::Landscape(
        ui::Label(screen, "Title", "SWIPE QUIZ", 120, kCentre, {0, 560}, {1040, 160}, ui::kGold),
        kCentre, {-420, 340});
    ui::Landscape(
        ui::Label(screen, "Subtitle", "DUEL", 150, kCentre, {0, 400}, {1000, 180}, ui::kWhite),
        kCentre, {-420, 160});
    ui::Landscape(
        ui::Picture(screen, "Cards", kCentre, {0, 110}, {300, 300}, ui::kWhite, "emoji:🃏"), kCentre,
        {480, 40}, {420, 420});
    ui::Landscape(ui::Label(screen, "HowTo", "Swipe right for YES, left for NO. Beat your rival!",
                            50, kCentre, {0, -200}, {900, 160}, ui::kWhite),
                  kCentre, {-420, -60});
    out.playButton =
        &ui::MakeButton(screen, "PlayButton", "PLAY", 84, kBottom, {0, 380}, {620, 190});
    ui::Landscape(*out.playButton, kBottom, {-420, 150});
    out.screens->MainMenuCanvas = &screen;
}

void GameAssembly::BuildCategoryScreen() {
    Object& screen = ui::Screen(scene, "CategoryCanvas", kScreenOrder);
    AddLevelLabel(screen);
    ui::Landscape(
        ui::Label(screen, "Title", "PICK A CATEGORY", 64, kTop, {0, -150}, {900, 100}, ui::kWhite),
        kTop, {0, -80});
    ui::Landscape(ui::Label(screen, "Hint", "Your rival is being drawn...", 40, kTop, {0, -240},
                            {900, 70}, ui::kWhite),
                  kTop, {0, -170});
    engine::Button& spin =
        ui::MakeButton(screen, "SpinButton", "SPIN", 80, kBottom, {0, 280}, {560, 180});
    ui::Landscape(spin, kBottom, {kLandscapeWheel.x, 100});
    out.wheel->_turnButton = &spin;
    out.spinButton = &spin;
    out.screens->CategoryCanvas = &screen;
}

void GameAssembly::BuildBettingScreen() {
    Object& screen = ui::Screen(scene, "BettingCanvas", kScreenOrder);
    AddLevelLabel(screen);
    ui::Landscape(
        ui::Label(screen, "Title", "PLACE YOUR BET", 64, kTop, {0, -150}, {760, 100}, ui::kWhite),
        kTop, {0, -80});

    // The category the wheel announced (shown once a spin has ended); on a
    // landscape screen under the wheel, the bet under the roulette.
    ui::Landscape(ui::Label(screen, "CategoryCaption", "CATEGORY", 36, kBottom, {0, 625}, {400, 50},
                            ui::kWhite),
                  kBottom, {kLandscapeWheel.x, 175});
    engine::Text& category =
        ui::Label(screen, "CategoryName", "Common", 56, kBottom, {0, 572}, {500, 70}, ui::kGold);
    ui::Landscape(category, kBottom, {kLandscapeWheel.x, 110});
    screen.AddComponent<CategoryText>()->_categoryText = &category;

    // The bet: a slider with its name and value, and the button under it.
    engine::RectTransform& widgetPlace =
        ui::Place(screen, "BetWidget", kBottom, {0, 450}, {860, 170});
    ui::Landscape(widgetPlace, kBottom, {-480, 250});
    Object& widget = widgetPlace.object();
    auto* binder = widget.AddComponent<SliderBinder>();
    binder->nameText =
        &ui::Label(widget, "Name", "BET", 48, ui::kTopLeft, {110, -35}, {220, 70}, ui::kWhite);
    binder->valueText =
        &ui::Label(widget, "Value", "20.00", 48, ui::kTopRight, {-130, -35}, {260, 70}, ui::kGold);
    engine::Slider& slider = ui::MakeSlider(widget, "Slider", kBottom, {0, 45}, {800, 36});
    slider.SetWholeNumbers(true);
    slider.SetMinValue(10);
    slider.SetMaxValue(100);
    slider.SetValueWithoutNotify(20);
    out.betSlider = &slider;

    engine::Button& button =
        ui::MakeButton(screen, "BetButton", "BET!", 80, kBottom, {0, 190}, {600, 170});
    ui::Landscape(button, kBottom, {-480, 80}, {600, 150});
    out.betButton = &button;

    auto* bet = screen.AddComponent<BetHandler>();
    bet->_betSlider = binder;
    bet->_betButton = &button;
    out.screens->BettingCanvas = &screen;
}

namespace {

/// Money, top right: the coins fly to its coin icon, the panel punches.
void AddMoneyPanel(Object& screen, UIManager& screens) {
    Object& money = ui::Place(screen, "Money", ui::kTopRight, {-170, -60}, {300, 100}).object();
    ui::AddImage(money, {0, 0, 0, 0.35f});
    Object& coinIcon =
        ui::Picture(money, "CoinIcon", {0, 0.5f}, {55, 0}, {80, 80}, ui::kWhite, "emoji:🪙")
            .object();
    engine::Text& moneyText =
        ui::Label(money, "MoneyText", "100", 56, {0, 0.5f}, {190, 0}, {190, 90}, ui::kWhite);
    money.AddComponent<ResourcePanelUI>()->MoneyText = &moneyText;
    screens._moneyUITransform = &coinIcon;
}

/// The score bar: the player's share fills from the left over the rival's colour.
EnemyBarController& AddScoreBar(Object& screen) {
    engine::RectTransform& barPlace = ui::Place(screen, "ScoreBar", kTop, {-90, -200}, {600, 56});
    ui::Landscape(barPlace, kCentre, {660, -60}, {340, 56});
    Object& barObject = barPlace.object();
    engine::Image& rivalPart = ui::AddImage(barObject, ui::kRival);
    engine::Image& playerPart =
        ui::AddImage(ui::Fill(barObject, "PlayerPart").object(), ui::kPlayer);
    playerPart.type = engine::Image::Type::Filled;
    playerPart.fillMethod = engine::Image::FillMethod::Horizontal;
    playerPart.fillAmount = 0.5f;
    ui::Label(barObject, "YouCaption", "YOU", ui::kSmallestFont, ui::kTopLeft, {40, 28}, {120, 44},
              ui::kWhite);
    ui::Label(barObject, "RivalCaption", "RIVAL", ui::kSmallestFont, ui::kTopRight, {-50, 28},
              {140, 44}, ui::kWhite);
    auto* bar = barObject.AddComponent<EnemyBarController>();
    bar->_playerImage = &playerPart;
    bar->_enemyImage = &rivalPart;
    bar->_playerText =
        &ui::Label(barObject, "PlayerScore", "0", 52, {0, 0.5f}, {-50, 0}, {90, 80}, ui::kWhite);
    bar->_enemyText =
        &ui::Label(barObject, "RivalScore", "0", 52, {1, 0.5f}, {50, 0}, {90, 80}, ui::kWhite);
    return *bar;
}

/// The question above the cards, refreshed whenever the deck shows it, and
/// under it the card counter.
engine::Text& AddQuestionPanel(Object& screen, SwipeManager& deck) {
    // On a landscape screen the question stands left of the deck, the score
    // bar and the counter right of it.
    engine::RectTransform& panelPlace =
        ui::Place(screen, "QuestionPanel", kTop, {0, -440}, {980, 220});
    ui::Landscape(panelPlace, kCentre, {-680, 190}, {520, 380});
    Object& panel = panelPlace.object();
    ui::AddImage(panel, ui::kPaper);
    engine::Text& question = ui::AddText(ui::Fill(panel, "Question").object(), "", 64, ui::kInk);
    auto* description = panel.AddComponent<QuestionDescriptionText>();
    description->_selectedQuestionText = &question;
    description->_marginX = 30;
    description->_marginZ = 30;
    description->_marginY = 20;
    description->_marginW = 20;
    question.margins = {30, 20, 30, 20};
    deck._questionDescription = &panel;

    engine::Text& counter =
        ui::Label(screen, "CardCounter", "", 56, kTop, {0, -610}, {240, 80}, ui::kWhite);
    ui::Landscape(counter, kCentre, {660, -200});
    // Counting from the deck's first deal on, while the screen comes and goes.
    auto* counting = screen.scene()->CreateObject("CardCounting").AddComponent<CardCounterText>();
    counting->_counterText = &counter;
    return counter;
}

/// A stamp: an answer's word in its colour on the card's paper, the way the
/// answer labels and the right-answer reveal show YES and NO.
Object& AddStamp(Object& parent, const std::string& name, const char* caption, const char* word,
                 Color color, Vector2 offset) {
    Object& stamp = ui::Place(parent, name, kCentre, offset, {460, 230}).object();
    ui::AddImage(stamp, ui::kPaper);
    ui::Label(stamp, "Caption", caption, 40, kTop, {0, -40}, {420, 60}, ui::kInk);
    ui::Label(stamp, "Word", word, 110, kBottom, {0, 75}, {420, 130}, color);
    return stamp;
}

/// The answer labels over the card's upper corners: YES on the left,
/// uncovered as the card moves right, NO on the right. The icons fade in
/// with the drag; the words show while the label does. After a wrong
/// answer, the right one's stamp over the deck until the next card.
void AddAnswerLabels(Object& screen, SwipeManager& deck, GameSceneObjects& out) {
    const auto answerLabel = [&](const char* name, const char* icon, const char* word, float x,
                                 Color color, bool yes) -> Object& {
        Object& label =
            ui::Place(screen, name, kCentre, {x, kDeckOffsetY + 290}, {220, 220}).object();
        engine::Image& image =
            ui::Picture(label, "Icon", kCentre, {0, 30}, {130, 130}, ui::kWhite, icon);
        ui::Label(label, "Word", word, 60, kCentre, {0, -75}, {220, 80}, color);
        (yes ? deck.YesTextImageList : deck.NoTextImageList).emplace_back(&image);
        return label;
    };
    deck._yesText = &answerLabel("YesLabel", "emoji:✅", "YES", -300, ui::kYesStamp, true);
    deck._noText = &answerLabel("NoLabel", "emoji:❌", "NO", 300, ui::kNoStamp, false);

    auto* reveal = screen.AddComponent<RightAnswerReveal>();
    out.rightAnswerYes = reveal->_yesStamp = &AddStamp(screen, "RightAnswerYes", "THE ANSWER WAS",
                                                       "YES", ui::kYesStamp, {0, kDeckOffsetY});
    out.rightAnswerNo = reveal->_noStamp =
        &AddStamp(screen, "RightAnswerNo", "THE ANSWER WAS", "NO", ui::kNoStamp, {0, kDeckOffsetY});
    out.rightAnswerYes->SetActive(false);
    out.rightAnswerNo->SetActive(false);
}

/// The flash after each swipe, and the bottom corners: the haptics switch
/// and the level restart (with the debug controls, WIN and FAIL between them).
void AddFeedbackAndCornerButtons(Object& screen, UIManager& screens, GameSceneObjects& out,
                                 bool debugControls) {
    engine::RectTransform& feedbackPlace =
        ui::Place(screen, "AnswerFeedback", kBottom, {0, 310}, {200, 200});
    ui::Landscape(feedbackPlace, kCentre, {-640, -200});
    Object& feedback = feedbackPlace.object();
    auto* flash = feedback.AddComponent<CorrectWrongImage>();
    flash->_correctImage =
        &ui::Picture(feedback, "Correct", kCentre, {0, 0}, {200, 200}, ui::kWhite, "emoji:👍");
    flash->_wrongImage =
        &ui::Picture(feedback, "Wrong", kCentre, {0, 0}, {200, 200}, ui::kWhite, "emoji:👎");

    engine::Button& haptic = ui::MakeButton(screen, "HapticButton", "", 0, ui::kBottomLeft,
                                            {110, 110}, {150, 150}, {1, 1, 1, 0.2f});
    screens.HapticOnImageGO =
        &ui::Picture(haptic.object(), "On", kCentre, {0, 0}, {100, 100}, ui::kWhite, "emoji:📳")
             .object();
    screens.HapticOffImageGO =
        &ui::Picture(haptic.object(), "Off", kCentre, {0, 0}, {100, 100}, ui::kWhite, "emoji:📴")
             .object();
    out.hapticButton = &haptic;
    engine::Button& reload = ui::MakeButton(screen, "ReloadButton", "", 0, ui::kBottomRight,
                                            {-110, 110}, {150, 150}, {1, 1, 1, 0.2f});
    ui::Picture(reload.object(), "Icon", kCentre, {0, 0}, {100, 100}, ui::kWhite, "emoji:🔄");
    reload.accessibleName = "RELOAD";
    out.reloadButton = &reload;
    if (debugControls) {
        const Color debugPlate{0.6f, 0.6f, 0.65f, 0.8f};
        out.winButton = &ui::MakeButton(screen, "WinButton", "WIN", 40, kBottom, {-150, 80},
                                        {200, 140}, debugPlate);
        out.failButton = &ui::MakeButton(screen, "FailButton", "FAIL", 40, kBottom, {150, 80},
                                         {200, 140}, debugPlate);
    }
}

/// The first-play tutorial: a hand that drags the top card, and arrows.
void AddTutorialOverlay(Object& screen, UIManager& screens) {
    Object& tutorial = ui::Fill(screen, "Tutorial").object();
    AddVeil(tutorial, {0, 0, 0, 0.3f});
    Object& hand = ui::Picture(tutorial, "Hand", kCentre, {0, kDeckOffsetY - 250}, {200, 200},
                               ui::kWhite, "emoji:👆")
                       .object();
    hand.AddComponent<TutorialHandMotion>();
    Object& left = ui::Label(tutorial, "LeftArrow", "◀", 170, kCentre, {-400, kDeckOffsetY},
                             {200, 220}, ui::kNo)
                       .object();
    Object& right = ui::Label(tutorial, "RightArrow", "▶", 170, kCentre, {400, kDeckOffsetY},
                              {200, 220}, ui::kYes)
                        .object();
    // Below the cards, between the two gears at the sides of this row, on
    // two lines.
    ui::Landscape(ui::Label(tutorial, "Caption", "Drag the card: right for YES, left for NO", 46,
                            kBottom, {0, 290}, {680, 130}, ui::kWhite),
                  kTop, {0, -80}, {1180, 130});
    left.SetActive(false);
    right.SetActive(false);
    tutorial.SetActive(false);
    screens._tutorial = &tutorial;
    screens._tutorialHand = &hand;
    screens._leftArrow = &left;
    screens._rightArrow = &right;
}

}  // namespace

void GameAssembly::BuildGameScreen() {
    // Coins burst from the deck's centre on a layer of their own under the
    // game screen (the question panel hides them as they pass) that stays
    // while the end screen comes in, so that they land in any case.
    Object& coins = ui::Screen(scene, "CoinCanvas", kScreenOrder);
    Object& screen = ui::Screen(scene, "GamePlayCanvas", kScreenOrder);
    UIManager& screens = *out.screens;
    SwipeManager& deck = *out.deck;
    AddLevelLabel(screen);
    AddMoneyPanel(screen, screens);
    out.scoreBar = &AddScoreBar(screen);
    out.cardCounter = &AddQuestionPanel(screen, deck);
    AddAnswerLabels(screen, deck, out);
    AddFeedbackAndCornerButtons(screen, screens, out, options.debugControls);

    // The yes/no prompt; nothing shows it during play yet.
    screens._yesNoUI = &ui::Label(screen, "YesNoPrompt", "◀ NO          YES ▶", 48, kBottom,
                                  {0, 440}, {900, 60}, ui::kWhite)
                            .object();
    AddTutorialOverlay(screen, screens);

    screens._moneyParent =
        &ui::Place(coins, "CoinLayer", kCentre, {0, kDeckOffsetY}, {0, 0}).object();
    screens._moneyPrefab = CoinTemplate();
    screens.GamePlayCanvas = &screen;
}

namespace {

struct EndScreenParts {
    engine::Ref<LevelEndTextHandler> result;
    engine::Ref<engine::Text> playerScore;
    engine::Ref<engine::Text> rivalScore;
    engine::Ref<engine::Button> button;
    /// Everything but the veil: shown once the coins have landed.
    engine::Ref<Object> content;
    engine::Ref<engine::Text> earned;
};

/// An end screen over the whole height: the title, the result line, both
/// scores, what the level earned and the button.
EndScreenParts BuildEndScreen(Object& screen, const char* title, Color resultColor,
                              const char* buttonCaption) {
    EndScreenParts parts;
    AddVeil(screen);
    Object& content = ui::Fill(screen, "Content").object();
    parts.content = &content;
    engine::Text& titleLabel =
        ui::Label(content, "Title", title, 72, kTop, {0, -230}, {900, 110}, ui::kWhite);
    engine::Text& result =
        ui::Label(content, "Result", "", 130, kCentre, {0, 520}, {1040, 190}, resultColor);
    auto* handler = result.object().AddComponent<LevelEndTextHandler>();
    handler->_levelEndText = &result;
    parts.result = handler;
    engine::Text& you =
        ui::Label(content, "YouCaption", "YOU", 56, kCentre, {-250, 330}, {300, 70}, ui::kPlayer);
    engine::Text& rival =
        ui::Label(content, "RivalCaption", "RIVAL", 56, kCentre, {250, 330}, {300, 70}, ui::kRival);
    engine::Text& versus =
        ui::Label(content, "Versus", "VS", 64, kCentre, {0, 170}, {160, 90}, ui::kWhite);
    engine::Text& playerScore =
        ui::Label(content, "PlayerScore", "0", 200, kCentre, {-250, 170}, {300, 230}, ui::kWhite);
    engine::Text& rivalScore =
        ui::Label(content, "RivalScore", "0", 200, kCentre, {250, 170}, {300, 230}, ui::kWhite);
    parts.playerScore = &playerScore;
    parts.rivalScore = &rivalScore;
    engine::Image& earnedIcon = ui::Picture(content, "EarnedIcon", kCentre, {-260, -200},
                                            {150, 150}, ui::kWhite, "emoji:🪙");
    engine::Text& earned = ui::Label(content, "Earned", LevelResultReveal::Format(0), 90, kCentre,
                                     {90, -200}, {540, 130}, ui::kGold);
    parts.earned = &earned;
    parts.button =
        &ui::MakeButton(content, "Button", buttonCaption, 80, kBottom, {0, 330}, {620, 190});

    // On a landscape screen (1080 high) the same column, closer together:
    // the title and the button keep to their edges, the rest moves down.
    ui::Landscape(titleLabel, kTop, {0, -80});
    ui::Landscape(*parts.button, kBottom, {0, 110});
    ui::Landscape(result, kCentre, {0, 300});
    ui::Landscape(you, kCentre, {-250, 150});
    ui::Landscape(rival, kCentre, {250, 150});
    ui::Landscape(versus, kCentre, {0, 0});
    ui::Landscape(playerScore, kCentre, {-250, 0});
    ui::Landscape(rivalScore, kCentre, {250, 0});
    ui::Landscape(earnedIcon, kCentre, {-260, -190});
    ui::Landscape(earned, kCentre, {90, -190});
    return parts;
}

}  // namespace

void GameAssembly::BuildLevelCompleteScreen() {
    Object& screen = ui::Screen(scene, "StageCompleteCanvas", kScreenOrder);
    const EndScreenParts parts = BuildEndScreen(screen, "LEVEL COMPLETE", ui::kGold, "NEXT");
    AddLevelLabel(screen);
    ScoreManager& score = *out.score;
    score._completeTextHandler = parts.result;
    score._playerScoreTextComplete = parts.playerScore;
    score._enemyScoreTextComplete = parts.rivalScore;
    out.nextButton = parts.button;
    out.screens->StageCompleteCanvas = &screen;

    // On an object active from the start, so that it hears the first level begin.
    auto* reveal = scene.CreateObject("LevelResult").AddComponent<LevelResultReveal>();
    reveal->_coinLayer = out.screens->_moneyParent;
    reveal->_completeContent = parts.content;
    reveal->_completeEarnedText = parts.earned;
    out.resultReveal = reveal;
}

void GameAssembly::BuildLevelFailScreen() {
    Object& screen = ui::Screen(scene, "StageFailCanvas", kScreenOrder);
    const EndScreenParts parts = BuildEndScreen(screen, "LEVEL FAILED", ui::kNo, "RETRY");
    AddLevelLabel(screen);
    ScoreManager& score = *out.score;
    score._failTextHandler = parts.result;
    score._playerScoreTextFail = parts.playerScore;
    score._enemyScoreTextFail = parts.rivalScore;
    out.retryButton = parts.button;
    out.screens->StageFailCanvas = &screen;
    out.resultReveal->_failContent = parts.content;
    out.resultReveal->_failEarnedText = parts.earned;
}

}  // namespace scenes
