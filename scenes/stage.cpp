// The 3D side of the game scene: the camera looking at the card deck, the
// light, the deck, the opponents and the level surroundings.
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/platform/resources.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/duel/enemy_card_handler.h"
#include "game/duel/enemy_selection_controller.h"
#include "game/duel/viewer_animator_controller.h"
#include "game/quiz/swipe_manager.h"
#include "scenes/game_assembly.h"
#include "scenes/screen_pin.h"
#include "scenes/templates.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

/// How far the camera stands from the card faces. Close enough that an
/// accepted card, which flies one unit sideways, leaves the screen.
constexpr float kCameraDistance = 2.0f;
constexpr float kFieldOfView = 60;
constexpr engine::Color kSky{0.07f, 0.09f, 0.16f, 1};
/// Depths (along the view) of the opponent figure, the viewers and the backdrop.
constexpr float kOpponentDepth = 2.4f;
constexpr float kViewerDepth = 3.0f;
constexpr float kBackdropDepth = 3.8f;
/// Where the viewers stand on the layout screen: at the sides, half behind the deck.
constexpr engine::Vector2 kViewerScreenPoints[] = {{95, 1120}, {985, 1120}, {150, 280}, {930, 280}};
/// Where they stand on a landscape screen (1920 x 1080 laid out, or wider or
/// taller): in the gaps its screens leave, which lie between parts anchored
/// to the safe area's centre (the menu's words, the roulette, the wheel, the
/// question, the scores) and to its edges (the opponent, the money). Left of
/// the deck between the how-to and PLAY (above the bet), right of it above
/// the wheel's pointer and left of the money, at the right edge between the
/// scores and the opponent, and at the left edge under the question.
constexpr ScreenPin::Point kViewerLandscapePoints[] = {
    {{0.5f, 0.5f}, {-533, -209}},
    {{0.5f, 0.5f}, {545, 373}},
    {{1, 0.5f}, {-84, 113}},
    {{0, 0.5f}, {84, -110}},
};
static_assert(std::size(kViewerLandscapePoints) == std::size(kViewerScreenPoints));
/// The backdrop's size at kBackdropDepth: wider than the widest screen (3:4)
/// and taller than the tallest (9:21) show there, with room for the
/// camera's sway.
constexpr engine::Vector3 kBackdropScale{4.4f, 7.2f, 1};

/// The place of the deck as the deck manager moves it in, and a camera
/// looking straight at the card faces with the deck's centre at
/// kDeckScreenY on the layout screen (and as far below the centre of any
/// other screen, the camera's field of view spanning the layout's height).
StageLayout ComputeStageLayout() {
    StageLayout s;
    s.deckPosition = SwipeManager::_spawnedPosition;
    s.deckRotation = engine::Quaternion::Euler(SwipeManager::_spawnedRotation);
    s.deckNormal = s.deckRotation * engine::Vector3::Up();
    s.deckUp = s.deckRotation * engine::Vector3::Forward();
    const float halfHeight = static_cast<float>(kLayoutScreen.height) / 2;
    const float halfView = std::tan(kFieldOfView * 0.5f * engine::kDegToRad) * kCameraDistance;
    // Moving the camera up moves the deck down on the screen.
    const float shift = (halfHeight - kDeckScreenY) / halfHeight * halfView;
    s.cameraPosition = s.deckPosition + s.deckNormal * kCameraDistance + s.deckUp * shift;
    s.cameraRotation = engine::Quaternion::LookRotation(-s.deckNormal, s.deckUp);
    return s;
}

/// The layout screen's centre, about which the 3D stage keeps its size.
constexpr engine::Vector2 LayoutCentre() {
    return {static_cast<float>(kLayoutScreen.width) / 2,
            static_cast<float>(kLayoutScreen.height) / 2};
}

/// Tints the camera's background with the level's backdrop colour while the
/// level is placed, so that whatever shows past the backdrop (the sides of
/// a landscape window) matches it.
class LevelSky : public engine::Component {
  public:
    engine::Color color;

  protected:
    void OnEnable() override {
        if (engine::Camera* camera = engine::Camera::Main(world())) camera->backgroundColor = color;
    }
};

/// A flat picture turned by `facing`, the camera's rotation, so that it faces
/// the camera (its parent has no rotation).
engine::Object& AddBillboard(engine::Object& parent, const std::string& name,
                             engine::Quaternion facing, engine::Vector3 localPosition,
                             engine::Vector3 scale, engine::Color color,
                             const engine::TextureRef& picture) {
    engine::Object& object = parent.CreateChild(name);
    object.transform().SetLocalPosition(localPosition);
    object.transform().SetLocalRotation(facing);
    object.transform().SetLocalScale(scale);
    auto* renderer = object.AddComponent<engine::Renderer>();
    renderer->mesh = "quad";
    auto material = std::make_shared<engine::Material>(name);
    material->color = color;
    if (picture) material->SetTexture(engine::Material::kBaseMap, picture);
    renderer->SetSharedMaterial(material);
    return object;
}

}  // namespace

std::vector<std::shared_ptr<const SO_Question>> QuestionAssets(
    const content::GameContent& content) {
    std::vector<std::shared_ptr<const SO_Question>> list;
    for (const content::Question& q : content.questions) {
        auto question = std::make_shared<SO_Question>();
        question->QuestionCategory = static_cast<QuestionCategory>(q.category);
        question->QuestionDescription = q.sentence;
        for (const content::Picture& p : q.pictures)
            question->ImageList.Add(ui::Emoji(p.texture), p.answer);
        list.push_back(std::move(question));
    }
    return list;
}

void GameAssembly::BuildStage() {
    stage = ComputeStageLayout();

    // The camera is the target camera rig's: root, pivot (the behaviour's
    // offset), then the camera itself, all standing on the stage viewpoint.
    engine::Object& rig = scene.CreateObject("TargetCamera");
    rig.transform().SetPosition(stage.cameraPosition);
    rig.transform().SetRotation(stage.cameraRotation);
    engine::Object& pivot = rig.CreateChild("CameraPivot");
    engine::Object& cameraObject = pivot.CreateChild("Main Camera");
    targetCameraRig = &rig;
    targetCameraPivot = &pivot;
    cameraObject.tag = engine::Camera::kMainCameraTag;
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->fieldOfViewHeight = kLayoutScreen.height;
    camera->backgroundColor = kSky;
    out.camera = camera;

    engine::Object& lightObject = scene.CreateObject("Directional Light");
    lightObject.transform().SetEulerAngles({50, -30, 0});
    auto* light = lightObject.AddComponent<engine::Light>();
    light->shadows = engine::ShadowMode::Soft;
    mainLight = light;
}

void GameAssembly::BuildDeck() {
    // The deck root waits below the screen; at every level start the deck
    // manager moves it to its resting place in front of the camera.
    engine::Object& root = scene.CreateObject("DeckRoot");
    root.transform().SetPosition(stage.deckPosition - stage.deckUp * 2.2f);
    root.transform().SetRotation(stage.deckRotation);
    engine::Object& parent = root.CreateChild("Deck");

    engine::Object& deckObject = scene.CreateObject("SwipeManager");
    auto* deck = deckObject.AddComponent<SwipeManager>();
    deck->_swipeObject = CardTemplate();
    deck->_swipeParent = &parent;
    deck->_questionList = QuestionAssets(content);
    out.deck = deck;
}

void GameAssembly::BuildOpponents() {
    engine::Camera& camera = *out.camera;
    SwipeManager& deck = *out.deck;

    // The figure of the drawn opponent stands at the top right, beside the
    // score bar, facing the camera; it keeps to that corner on any screen.
    engine::Object& characterParent = scene.CreateObject("OpponentStand");
    auto* pin = characterParent.AddComponent<ScreenPin>();
    pin->camera = &camera;
    pin->viewPosition = stage.cameraPosition;
    pin->viewRotation = stage.cameraRotation;
    pin->point.anchor = {1, 1};
    pin->point.offset =
        kOpponentScreenPoint - engine::Vector2{static_cast<float>(kLayoutScreen.width),
                                               static_cast<float>(kLayoutScreen.height)};
    pin->depth = kOpponentDepth;
    characterParent.transform().SetPosition(pin->PlaceFor(scene.world().screen()));
    characterParent.transform().SetRotation(stage.cameraRotation);
    deck._characterParent = &characterParent;
    deck._opponentPS = characterParent.AddComponent<engine::ParticleSystem>();

    // The roulette's head list and the deck's character list follow the
    // content's opponent order: the announced index names both.
    engine::Object& opponents = scene.CreateObject("Opponents");
    auto* roulette = opponents.AddComponent<EnemySelectionController>();
    for (const content::Opponent& opponent : content.opponents) {
        roulette->_enemySelectorList.push_back(ui::Emoji(opponent.head));
        deck._characterPrefabList.push_back(CharacterTemplate(opponent));
    }
    opponentCardHandler = opponents.AddComponent<EnemyCardHandler>();
    out.roulette = roulette;
}

void GameAssembly::RegisterLevelTemplates() const {
    // Level objects are placed at the environment's origin (the deck's
    // resting place) without rotation, so positions here are world offsets.
    const engine::Vector3 origin = stage.deckPosition;
    const engine::Vector3 forward = stage.cameraRotation * engine::Vector3::Forward();
    const engine::Vector3 backdropAt = stage.cameraPosition + forward * kBackdropDepth - origin;
    for (const content::Level& level : content.levels) {
        std::vector<engine::TextureRef> viewers;
        for (const std::string& viewer : level.viewers) viewers.push_back(ui::Emoji(viewer));
        const engine::Color backdrop = ToColor(level.backdrop);
        const engine::Quaternion facing = stage.cameraRotation;
        engine::Template levelTemplate{
            "Level-" + level.name, [facing, backdrop, backdropAt, origin, viewers, stage = stage,
                                    camera = out.camera](engine::Object& root) {
                root.AddComponent<LevelSky>()->color = backdrop;
                AddBillboard(root, "Backdrop", facing, backdropAt, kBackdropScale, backdrop,
                             nullptr);
                for (std::size_t i = 0; i < viewers.size() && i < std::size(kViewerScreenPoints);
                     ++i) {
                    engine::Object& viewer =
                        AddBillboard(root, "Viewer", facing, {}, {0.3f, 0.3f, 1},
                                     engine::Color::White(), viewers[i]);
                    viewer.AddComponent<engine::Animator>();
                    viewer.AddComponent<ViewerAnimatorController>();
                    // Upright, at its place about the whole screen's centre,
                    // beside the deck, which keeps to that centre; turned, in
                    // a gap of the screens laid out in the safe area.
                    auto* pin = viewer.AddComponent<ScreenPin>();
                    pin->camera = camera;
                    pin->viewPosition = stage.cameraPosition;
                    pin->viewRotation = stage.cameraRotation;
                    pin->point = {{0.5f, 0.5f}, kViewerScreenPoints[i] - LayoutCentre(), false};
                    pin->landscape = kViewerLandscapePoints[i];
                    pin->depth = kViewerDepth;
                    // Already there for the frame it is made in (the level's
                    // root stands at the origin, unturned).
                    viewer.transform().SetLocalPosition(pin->PlaceFor(root.world().screen()) -
                                                        origin);
                }
            }};
        engine::Resources::Add<engine::Template>("Levels/Level-" + level.name,
                                                 std::move(levelTemplate));
    }
}

}  // namespace scenes
