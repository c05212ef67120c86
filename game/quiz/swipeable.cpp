#include "game/quiz/swipeable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/loop/world.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/quiz/card_answers.h"
#include "game/quiz/game_sounds.h"
#include "game/quiz/swipe_manager.h"
#include "game/util/object_activation.h"

namespace {

// Built once: the drag path runs every frame and must not allocate.
const std::string& BaseMap() {
    static const std::string name = engine::Material::kBaseMap;
    return name;
}

constexpr float kStackStep = 0.0005f;
constexpr int kKeySwipeFrames = 8;
constexpr float kMaxTiltDegrees = 25.0f;
constexpr float kReturnSeconds = 0.5f;
constexpr float kFlyOutSeconds = 2.5f;
constexpr engine::Color kNoColor{1, 0, 0, 1};
constexpr engine::Color kYesColor{0, 1, 0, 1};
constexpr engine::Color kUndecidedColor{0, 0, 0, 1};

}  // namespace

Swipeable::Swipeable() {
    // The press position starts at the screen centre, which is where the
    // tutorial's simulated drag measures from.
    if (engine::World* world = engine::World::Current()) {
        const engine::Screen& screen = world->screen();
        _initialTouchPosition = {static_cast<float>(screen.width / 2),
                                 static_cast<float>(screen.height / 2), 0};
    }
}

void Swipeable::OnStart() {
    _collider = object().GetComponent<engine::BoxCollider>();
    _realeasedThreshold = static_cast<float>(world().screen().width / 7);
}

void Swipeable::OnDisable() {
    world().tweens().KillAll();
}

void Swipeable::SetInitialPosition(int index) {
    engine::Transform& t = transform();
    t.SetLocalPosition(t.localPosition() +
                       engine::Vector3{0, -static_cast<float>(index) * kStackStep, 0});
    _initialPosition = t.localPosition();
}

void Swipeable::SetInitialRotation() {
    _initialRotation = transform().eulerAngles();
}

void Swipeable::SetColliderActivate(bool isActive) {
    if (!_collider) return;
    _collider->SetEnabled(isActive);
    if (isActive && !_touchableSince) _touchableSince = world().time().time;
}

engine::Vector3 Swipeable::PointerScreenPosition() const {
    const engine::Vector2 p = world().input().pointerPosition();
    return {p.x, p.y, 0};
}

const engine::Camera* Swipeable::MainCamera() {
    if (!_mainCamera || !_mainCamera->isActiveAndEnabled())
        _mainCamera = engine::Camera::Main(world());
    return _mainCamera.Get();
}

engine::Vector3 Swipeable::GetMousePosition() {
    return WorldPointAt(PointerScreenPosition());
}

engine::Vector3 Swipeable::WorldPointAt(engine::Vector3 screen) {
    const engine::Camera* camera = MainCamera();
    if (!camera) return transform().position();
    const float depth = camera->WorldToScreenPoint(transform().position()).z;
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void Swipeable::PressAt(engine::Vector3 screen) {
    _initialTouchPosition = screen;
    _initialMousePosition = WorldPointAt(screen);
    GameSounds::Play("pickup");
}

void Swipeable::DragTo(engine::Vector3 screen) {
    SetPositionOnDrag(WorldPointAt(screen));
    SetRotationOnDrag(screen);
}

void Swipeable::OnPointerPress(const engine::PointerEvent& event) {
    PressAt({event.position.x, event.position.y, 0});
}

void Swipeable::OnPointerDrag(const engine::PointerEvent& event) {
    DragTo({event.position.x, event.position.y, 0});
}

void Swipeable::SwipeWithKey(bool yes) {
    if (!IsTouchable()) return;
    StartRoutine(KeySwipe(yes));
}

engine::Routine Swipeable::KeySwipe(bool yes) {
    // A finger pressing meanwhile must not take the card over.
    SetColliderActivate(false);
    const engine::Camera* camera = MainCamera();
    const engine::Vector3 centre =
        camera ? camera->WorldToScreenPoint(transform().position()) : engine::Vector3{};
    const engine::Vector3 at{centre.x, centre.y, 0};
    PressAt(at);
    // Half as far again as the threshold, in a quick even drag.
    const float reach = (yes ? 1.5f : -1.5f) * _realeasedThreshold;
    for (int frame = 1; frame <= kKeySwipeFrames; ++frame) {
        co_await engine::NextFrame{};
        DragTo({at.x + reach * static_cast<float>(frame) / kKeySwipeFrames, at.y, 0});
    }
    Release();
}

void Swipeable::SetPositionOnDrag(engine::Vector3 mousePosition) {
    engine::Transform& t = transform();
    const engine::Vector3 local = t.localPosition();
    t.SetLocalPosition({mousePosition.x - _initialMousePosition.x, local.y, local.z});
}

void Swipeable::SetRotationOnDrag(engine::Vector3 mousePosition) {
    const float dx = _initialTouchPosition.x - mousePosition.x;
    if (dx == 0 || std::isnan(dx)) return;  // nothing to decide: keep the last update

    if (!_restColours)
        _restColours =
            RestColours{_fillerRenderer ? _fillerRenderer->material().color : engine::Color{},
                        _renderer ? _renderer->material(0).color : engine::Color{}};
    const bool noSide = dx > 0;
    const float d = std::fabs(dx);
    const float halfWidth = static_cast<float>(world().screen().width / 2);
    const float f = d / halfWidth;

    engine::Transform& t = transform();
    const engine::Vector3 euler = t.localEulerAngles();
    const float tilt = kMaxTiltDegrees * std::min(f, 1.0f);
    t.SetLocalEulerAngles({euler.x, noSide ? -tilt : tilt, euler.z});

    _releasePoint = d;

    const float quotient = d / (2 * _realeasedThreshold);
    const float offset = quotient < 0 ? 0.5f : 0.5f - std::min(quotient, 0.5f);
    SetFillerOffset(offset);
    if (_fillerRenderer) _fillerRenderer->material().color = noSide ? kNoColor : kYesColor;

    const bool past = _releasePoint >= _realeasedThreshold;
    if (_renderer)
        _renderer->material(0).color = past ? (noSide ? kNoColor : kYesColor) : kUndecidedColor;

    if (noSide)
        SetTextActivation(false, true);
    else
        SetTextActivation(true, false);
    SetOppacityText(past ? 0 : 3 * offset, !noSide);
}

void Swipeable::OnPointerRelease(const engine::PointerEvent& /*event*/) {
    Release();
}

void Swipeable::Release() {
    _releasedAt = world().time().time;
    SetTextActivation(false, false);
    SetColliderActivate(false);
    if (_releasePoint < _realeasedThreshold) {
        GameSounds::Play("putback");
        ResetPosition();
        ResetRotation();
        ClearDragColours();
    } else {
        SetPositionAccepted();
    }
}

void Swipeable::ResetPosition() {
    engine::Ref<Swipeable> self(this);
    world().tweens().LocalMove(transform(), _initialPosition, kReturnSeconds).OnComplete([self] {
        if (self) self->SetColliderActivate(true);
    });
}

void Swipeable::ResetRotation() {
    world().tweens().Rotate(transform(), _initialRotation, kReturnSeconds);
    SetFillerOffset(0.5f);
}

void Swipeable::SetPositionAccepted() {
    engine::Transform& t = transform();
    // The deck rests on world x = 0, so the card's side of it is the answer,
    // whichever way the finger last moved.
    const bool right = t.position().x > 0;
    const float lx = t.localPosition().x;
    world().tweens().LocalMove(t, {right ? lx + 1 : lx - 1, 0, 0}, kFlyOutSeconds);
    GameSounds::Play(right ? "swipe-yes" : "swipe-no");
    const bool isCorrect = (right && _answer) || (!right && !_answer);
    RecordAnswer(isCorrect);
    SwipeManager::OnSwipeCard.Raise(isCorrect);
}

void Swipeable::RecordAnswer(bool right) const {
    // A card answered without ever being pressable (only a test does that)
    // took no time.
    const double seconds = _touchableSince ? std::max(0.0, _releasedAt - *_touchableSince) : 0.0;
    // The nudge keeps a whole number of milliseconds held in binary (0.812 s
    // as 0.81199...) from losing one.
    const auto ms = static_cast<std::int64_t>(std::floor(seconds * 1000 + 1e-6));
    CardAnswers::OnCardAnswered.Raise(CardAnswer{_level, _question, _picture, _answer, right, ms});
}

void Swipeable::SetTextActivation(bool isYesActive, bool isNoActive) {
    SwipeManager* deck = SwipeManager::GetInstance();
    if (!deck) return;
    SetActiveIfAlive(deck->YesText(), isYesActive);
    SetActiveIfAlive(deck->NoText(), isNoActive);
}

void Swipeable::SetOppacityText(float percentage, bool isYesColor) {
    SwipeManager* deck = SwipeManager::GetInstance();
    if (!deck) return;
    const float alpha = engine::Clamp01(1 - percentage);
    for (const auto& image : isYesColor ? deck->YesTextImageList : deck->NoTextImageList)
        if (image) image->color = {1, 1, 1, alpha};
}

void Swipeable::ReturnToRest() {
    SetTextActivation(false, false);
    engine::Transform& t = transform();
    t.SetLocalPosition(_initialPosition);
    t.SetRotation(engine::Quaternion::Euler(_initialRotation));
    SetFillerOffset(0.5f);
    ClearDragColours();
    _releasePoint = 0;
}

void Swipeable::ClearDragColours() {
    if (!_restColours) return;  // never dragged: still at rest
    if (_fillerRenderer) _fillerRenderer->material().color = _restColours->filler;
    if (_renderer) _renderer->material(0).color = _restColours->frame;
}

void Swipeable::SetFillerOffset(float offset) {
    if (_fillerRenderer) _fillerRenderer->material().SetTextureOffset(BaseMap(), {0, offset});
}
