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
/// Where the viewers stand on the screen: at the sides, half behind the deck.
constexpr engine::Vector2 kViewerScreenPoints[] = {{95, 1120}, {985, 1120}, {150, 280}, {930, 280}};

/// The place of the deck as the deck manager moves it in, and a camera
/// looking straight at the card faces with the deck's centre at
/// kDeckScreenY on the screen.
StageLayout ComputeStageLayout(const engine::Screen& screen) {
    StageLayout s;
    s.deckPosition = SwipeManager::_spawnedPosition;
    s.deckRotation = engine::Quaternion::Euler(SwipeManager::_spawnedRotation);
    s.deckNormal = s.deckRotation * engine::Vector3::Up();
    s.deckUp = s.deckRotation * engine::Vector3::Forward();
    const float halfHeight = static_cast<float>(screen.height) / 2;
    const float halfView = std::tan(kFieldOfView * 0.5f * engine::kDegToRad) * kCameraDistance;
    // Moving the camera up moves the deck down on the screen.
    const float shift = (halfHeight - kDeckScreenY) / halfHeight * halfView;
    s.cameraPosition = s.deckPosition + s.deckNormal * kCameraDistance + s.deckUp * shift;
    s.cameraRotation = engine::Quaternion::LookRotation(-s.deckNormal, s.deckUp);
    return s;
}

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

void GameAssembly::BuildStage() {
    engine::World& world = scene.world();
    stage = ComputeStageLayout(world.screen());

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
    for (const content::Question& q : content.questions) {
        auto question = std::make_shared<SO_Question>();
        question->QuestionCategory = static_cast<QuestionCategory>(q.category);
        question->QuestionDescription = q.sentence;
        for (const content::Picture& p : q.pictures)
            question->ImageList.Add(ui::Emoji(p.texture), p.answer);
        deck->_questionList.push_back(std::move(question));
    }
    out.deck = deck;
}

void GameAssembly::BuildOpponents() {
    engine::Camera& camera = *out.camera;
    SwipeManager& deck = *out.deck;

    // The figure of the drawn opponent stands at the top right, beside the
    // score bar, facing the camera.
    engine::Object& characterParent = scene.CreateObject("OpponentStand");
    characterParent.transform().SetPosition(camera.ScreenToWorldPoint(
        {kOpponentScreenPoint.x, kOpponentScreenPoint.y, kOpponentDepth}));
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
    const engine::Camera& camera = *out.camera;
    // Level objects are placed at the environment's origin (the deck's
    // resting place) without rotation, so positions here are world offsets.
    const engine::Vector3 origin = stage.deckPosition;
    const engine::Vector3 forward = stage.cameraRotation * engine::Vector3::Forward();
    const engine::Vector3 backdropAt = stage.cameraPosition + forward * kBackdropDepth - origin;
    std::vector<engine::Vector3> viewerPlaces;
    for (const engine::Vector2& p : kViewerScreenPoints)
        viewerPlaces.push_back(camera.ScreenToWorldPoint({p.x, p.y, kViewerDepth}) - origin);

    for (const content::Level& level : content.levels) {
        std::vector<engine::TextureRef> viewers;
        for (const std::string& viewer : level.viewers) viewers.push_back(ui::Emoji(viewer));
        const engine::Color backdrop = ToColor(level.backdrop);
        const engine::Quaternion facing = stage.cameraRotation;
        engine::Template levelTemplate{
            "Level-" + level.name,
            [facing, backdrop, backdropAt, viewerPlaces, viewers](engine::Object& root) {
                AddBillboard(root, "Backdrop", facing, backdropAt, {3.2f, 5.6f, 1}, backdrop,
                             nullptr);
                for (std::size_t i = 0; i < viewers.size() && i < viewerPlaces.size(); ++i) {
                    engine::Object& viewer =
                        AddBillboard(root, "Viewer", facing, viewerPlaces[i], {0.3f, 0.3f, 1},
                                     engine::Color::White(), viewers[i]);
                    viewer.AddComponent<engine::Animator>();
                    viewer.AddComponent<ViewerAnimatorController>();
                }
            }};
        engine::Resources::Add<engine::Template>("Levels/Level-" + level.name,
                                                 std::move(levelTemplate));
    }
}

}  // namespace scenes
