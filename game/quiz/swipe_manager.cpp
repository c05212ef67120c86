#include "game/quiz/swipe_manager.h"

#include <string>

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/quiz/card_answers.h"
#include "game/quiz/level_resume.h"
#include "game/quiz/swipeable.h"
#include "game/util/object_activation.h"
#include "game/util/utility.h"

namespace {

constexpr double kFirstActivationDelay = 0.1;
constexpr double kNextActivationDelay = 0.5;
constexpr float kMoveInSeconds = 1.0f;
constexpr double kCardDestroyDelay = 0.2;
constexpr float kTutorialSeconds = 4.0f;
constexpr double kTutorialStepWait = 0.6;
constexpr float kTutorialSwitchArrowsBelow = 3.3f;
constexpr float kTutorialHideArrowsBelow = 1.5f;
constexpr std::size_t kFrameSlot = 0;
constexpr std::size_t kPictureSlot = 2;

bool TutorialFinished() {
    return GlobalVariables::GameData && GlobalVariables::GameData->Player.TutorialFinished;
}

}  // namespace

void SwipeManager::OnCreate() {
    SetActiveIfAlive(_yesText, false);
    SetActiveIfAlive(_noText, false);
}

void SwipeManager::OnEnable() {
    CategorySelectorEvents::OnQuestionCategorySelect.Add(this,
                                                         &SwipeManager::OnCategorySelectEvent);
    EnemySelectionControllerEvents::OnEnemySelected.Add(this, &SwipeManager::OnEnemySelectedEvent);
    OnSwipeCard.Add(this, &SwipeManager::OnSwipeCardEvent);
}

void SwipeManager::OnDisable() {
    CategorySelectorEvents::OnQuestionCategorySelect.Remove(this,
                                                            &SwipeManager::OnCategorySelectEvent);
    EnemySelectionControllerEvents::OnEnemySelected.Remove(this,
                                                           &SwipeManager::OnEnemySelectedEvent);
    OnSwipeCard.Remove(this, &SwipeManager::OnSwipeCardEvent);
}

const SO_Question* SwipeManager::GetCurrentQuestion() const {
    const LevelManager* levels = LevelManager::Instance.Get();
    if (!levels) {
        engine::Log::Error("No level manager: no question for the level");
        return nullptr;
    }
    const int index = levels->_levelIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= _questionList.size() ||
        !_questionList[static_cast<std::size_t>(index)]) {
        engine::Log::Error("No question for level index " + std::to_string(index) + " (" +
                           std::to_string(_questionList.size()) + " questions)");
        return nullptr;
    }
    return _questionList[static_cast<std::size_t>(index)].get();
}

void SwipeManager::OnCategorySelectEvent(QuestionCategory category) {
    _selectedQuestionCategory = category;
}

void SwipeManager::OnEnemySelectedEvent(int selectedIndex) {
    InstantiateSelectedCharacter(selectedIndex);
}

void SwipeManager::OnSwipeCardEvent(bool /*isCorrect*/) {
    Invoke(&SwipeManager::SetSwipeableActivation, kNextActivationDelay);
}

// --- level start ----------------------------------------------------------------

void SwipeManager::OnGameplayState() {
    // Back from the settings screen into a level: its deck and count carry on.
    if (IsResumingFromSettings()) return;
    _currentSwipedCount = 0;
    SetActiveIfAlive(_questionDescription, false);
    StartLevelSequence();
}

void SwipeManager::StartLevelSequence() {
    // A deck left by a level that did not reach its end goes first, so the
    // new level deals only its own cards.
    if (!_swipeableList.empty()) ClearSwipeableList();

    const SO_Question* question = GetCurrentQuestion();
    if (!question) return;
    if (!CreateSwipeableObjects(*question)) return;
    _levelInProgress = true;
    MoveInTime();
    if (TutorialFinished()) Invoke(&SwipeManager::SetSwipeableActivation, kFirstActivationDelay);
    SetActiveIfAlive(_questionDescription, true);
    OnCurrentLevelStart.Raise();
}

bool SwipeManager::CreateSwipeableObjects(const SO_Question& currentQuestion) {
    engine::Transform* parent = _swipeParent ? &_swipeParent->transform() : nullptr;
    const LevelManager* levels = LevelManager::Instance.Get();
    const int levelNumber = levels ? levels->_levelNumber : 0;
    for (const auto& [picture, answer] : currentQuestion.ImageList) {
        engine::Object& card = world().Instantiate(_swipeObject, parent);
        card.transform().SetAsFirstSibling();

        if (auto* renderer = card.GetComponentInChildren<engine::Renderer>()) {
            renderer->material(kPictureSlot).SetTexture(engine::Material::kBaseMap, picture);
            renderer->material(kFrameSlot).color = engine::Color::Black();
        }

        auto* swipeable = card.GetComponent<Swipeable>();
        if (auto* collider = card.GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
        if (!swipeable) {
            engine::Log::Error(" NEW SWIPEABLE IS NULL");
            return false;
        }
        swipeable->SetAnswer(answer);
        swipeable->SetRecord(levelNumber, currentQuestion.QuestionDescription,
                             CardPictureName(picture ? picture->name : std::string()));
        _swipeableList.emplace_back(swipeable);
    }
    return true;
}

void SwipeManager::MoveInTime() {
    auto& tweens = world().tweens();
    const engine::Quaternion spawnedRotation = engine::Quaternion::Euler(_spawnedRotation);
    for (const auto& card : _swipeableList) {
        if (!card) continue;
        engine::Transform& root = card->transform().root();
        // The rest rotation is where the turn will end, recorded now: a card
        // touched while the deck still moves in returns there, and a drag
        // going on when the turn ends cannot be taken for the rest.
        const engine::Quaternion onRoot = root.rotation().Inverse() * card->transform().rotation();
        card->SetInitialRotation((spawnedRotation * onRoot).EulerAngles());
        tweens.Move(root, _spawnedPosition, kMoveInSeconds);
        tweens.Rotate(root, spawnedRotation, kMoveInSeconds);
    }
    RandomShuffle();
    for (std::size_t i = 0; i < _swipeableList.size(); ++i)
        if (_swipeableList[i]) _swipeableList[i]->SetInitialPosition(static_cast<int>(i));
}

void SwipeManager::RandomShuffle() {
    Utility::Shuffle(_swipeableList);
}

// --- activation -------------------------------------------------------------------

void SwipeManager::SetSwipeableActivation() {
    for (std::size_t i = 0; i < _swipeableList.size(); ++i)
        if (_swipeableList[i])
            _swipeableList[i]->SetColliderActivate(static_cast<std::int32_t>(i) ==
                                                   _currentSwipedCount);
    ++_currentSwipedCount;
    if (GlobalVariables::GameData) GlobalVariables::GameData->Player.TutorialFinished = true;
}

// --- tutorial ---------------------------------------------------------------------

void SwipeManager::OnTutorialStart() {
    engine::Ref<Swipeable> first = _swipeableList.empty() ? nullptr : _swipeableList.front();
    StartRoutine(StartTutorialSequnence(first));
}

engine::Routine SwipeManager::StartTutorialSequnence(engine::Ref<Swipeable> firstSwipeable) {
    const bool hadCard = static_cast<bool>(firstSwipeable);
    float time = kTutorialSeconds;
    co_await engine::WaitSeconds{kTutorialStepWait};
    if (_uiManager) SetActiveIfAlive(_uiManager->LeftArrow(), true);
    co_await engine::WaitSeconds{kTutorialStepWait};
    for (;;) {
        if (hadCard && !firstSwipeable) {
            // The deck went away under the hand (the level ended early):
            // close the overlay, but nothing is left to enable and the
            // tutorial counts as not yet done.
            if (_uiManager) _uiManager->CloseArrowUI();
            OnTutorialFinished.Raise();
            co_return;
        }
        if (!(time > 0)) {
            // The hand's demonstration leaves the card as a drag would; the
            // player's first card starts undecided.
            if (firstSwipeable) firstSwipeable->ReturnToRest();
            Invoke(&SwipeManager::SetSwipeableActivation, kFirstActivationDelay);
            OnTutorialFinished.Raise();
            co_return;
        }
        if (_uiManager && time < kTutorialSwitchArrowsBelow) _uiManager->SwitchLeftToRight();
        if (_uiManager && time < kTutorialHideArrowsBelow) _uiManager->CloseArrowUI();
        co_await engine::EndOfFrame{};
        time -= world().time().deltaTime;

        const engine::Object* hand = _uiManager ? _uiManager->TutorialHand().Get() : nullptr;
        if (!hand || !firstSwipeable) continue;
        const engine::Vector3 handPosition = hand->transform().position();
        const float halfWidth = static_cast<float>(world().screen().width / 2);
        const float d = engine::Clamp(((handPosition.x - halfWidth) / halfWidth) / 20, -1.0f, 1.0f);
        firstSwipeable->SetPositionOnDrag({d, 0, 0});
        firstSwipeable->SetRotationOnDrag(handPosition);
    }
}

// --- level end ----------------------------------------------------------------------

void SwipeManager::OnLevelCompleteState() {
    ClearSwipeableList();
}

void SwipeManager::OnLevelFailState() {
    ClearSwipeableList();
}

void SwipeManager::ClearSwipeableList() {
    for (const auto& card : _swipeableList)
        if (card) world().Destroy(card->object(), kCardDestroyDelay);
    _swipeableList.clear();
    _levelInProgress = false;
}

// --- opponent character ---------------------------------------------------------------

void SwipeManager::OnCategoryState() {
    DestroyCurrentCharacter();
    if (!_swipeableList.empty()) ClearSwipeableList();
}

void SwipeManager::InstantiateSelectedCharacter(int selectedIndex) {
    if (selectedIndex < 0 ||
        static_cast<std::size_t>(selectedIndex) >= _characterPrefabList.size()) {
        engine::Log::Error("No opponent character for index " + std::to_string(selectedIndex));
        return;
    }
    engine::Transform* parent = _characterParent ? &_characterParent->transform() : nullptr;
    _selectedCharacter =
        &world().Instantiate(_characterPrefabList[static_cast<std::size_t>(selectedIndex)], parent);
    PlayParticle();
}

void SwipeManager::DestroyCurrentCharacter() {
    if (_selectedCharacter) world().Destroy(*_selectedCharacter);
}

void SwipeManager::PlayParticle() {
    if (_opponentPS) _opponentPS->Play();
}
