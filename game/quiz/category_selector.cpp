#include "game/quiz/category_selector.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/scene/transform.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_manager.h"
#include "game/quiz/game_sounds.h"
#include "game/settings/motion_preference.h"
#include "game/util/number_format.h"

namespace {

constexpr int kMinStartSpeed = 20;  // degrees per frame, inclusive
constexpr int kMaxStartSpeed = 35;  // exclusive
constexpr int kMinBraking = 6;      // per second of frame time, inclusive
constexpr int kMaxBraking = 10;     // exclusive

}  // namespace

QuestionCategory CategorySelector::CategoryForAngle(float angle, QuestionCategory current) {
    if (std::isnan(angle)) return current;
    if (angle < 90) return QuestionCategory::Common;
    if (angle < 180) return QuestionCategory::Unique;
    if (angle < 270) return QuestionCategory::Meme;
    return QuestionCategory::Common;
}

void CategorySelector::OnEnable() {
    if (_turnButton) _turnButton->onClick.Add(this, &CategorySelector::OnTurnButtonClicked);
}

void CategorySelector::OnDisable() {
    if (_turnButton) _turnButton->onClick.Remove(this, &CategorySelector::OnTurnButtonClicked);
    if (_spin) {
        // The wheel's screen went away mid-spin: the spin ends here, without
        // a state change or an announcement, and the button works again.
        StopRoutine(_spin);
        _spin = {};
        SetButtonInteractable(_turnButton, true);
    }
}

void CategorySelector::OnStart() {
    CreateQuestionCategory();
    SetCategoryText();
}

void CategorySelector::CreateQuestionCategory() {
    _questionCategorySelection.clear();
    const int share = 360 / kQuestionCategoryCount;
    for (int k = 0; k < kQuestionCategoryCount; ++k)
        _questionCategorySelection[static_cast<QuestionCategory>(k)] =
            static_cast<float>(share * (k + 1));
}

void CategorySelector::LogDictionary() const {
    for (const auto& [category, angle] : _questionCategorySelection)
        engine::Log::Info("Key " + std::string(QuestionCategoryName(category)) + "\nValue " +
                          FormatFloat(angle));
}

const char* CategorySelector::SelectedCategoryText() const {
    return QuestionCategoryName(_selectedCategory).data();
}

void CategorySelector::SetCategoryText() {
    if (!_selectedCategoryText) return;
    // Same text most frames; assigning only on change keeps the spin from
    // touching the string at all.
    const char* name = SelectedCategoryText();
    if (_selectedCategoryText->text != name) _selectedCategoryText->text = name;
}

void CategorySelector::SetSelectedCategory(float currentWheelRotation) {
    _selectedCategory =
        CategoryForAngle(std::fmod(currentWheelRotation, 360.0f), _selectedCategory);
}

void CategorySelector::SetButtonInteractable(const engine::Ref<engine::Button>& button,
                                             bool isInteractable) {
    if (button) button->interactable = isInteractable;
}

void CategorySelector::OnTurnButtonClicked() {
    if (_spin) return;  // the button is not interactable during a spin anyway
    SetButtonInteractable(_turnButton, false);
    const float speed = static_cast<float>(engine::Random::Range(kMinStartSpeed, kMaxStartSpeed));
    _spin = StartRoutine(RotateInTime(speed));
}

engine::Routine CategorySelector::RotateInTime(float initialSpeed) {
    // With reduced motion the wheel is turned frame by frame as always (the
    // category, the sounds and the timing come from that turn) but shown
    // still, and put where the spin left it when the spin ends.
    const bool still = MotionPreference::Reduced();
    const engine::Quaternion shown = transform().localRotation();
    engine::Quaternion turned = shown;
    float speed = initialSpeed;
    while (speed > 0) {
        co_await engine::EndOfFrame{};
        const int braking = engine::Random::Range(kMinBraking, kMaxBraking);
        speed -= world().time().deltaTime * static_cast<float>(braking);
        if (still) transform().SetLocalRotation(turned);
        // In the last frame the speed may be a little below 0: the wheel
        // turns back that little.
        transform().Rotate({0, 0, speed});
        const QuestionCategory before = _selectedCategory;
        SetSelectedCategory(transform().eulerAngles().z);
        if (still) {
            turned = transform().localRotation();
            transform().SetLocalRotation(shown);
        }
        if (_selectedCategory != before) GameSounds::Play("wheel");
        SetCategoryText();
    }
    if (still) transform().SetLocalRotation(turned);
    FinishSpin();
}

void CategorySelector::FinishSpin() {
    _spin = {};
    // The roulette may have taken the game to BETTING already; a spin never
    // moves the game on from anywhere but CATEGORY.
    GameStateManager* states = GameStateManager::Instance.Get();
    if (states && states->CheckGameState(GameStates::CATEGORY))
        states->ChangeState(GameStates::BETTING);
    OnQuestionCategorySelect.Raise(_selectedCategory);
    SetButtonInteractable(_turnButton, true);
}
