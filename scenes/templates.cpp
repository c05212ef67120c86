#include "scenes/templates.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "game/duel/enemy_animation_controller.h"
#include "game/quiz/swipeable.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

constexpr const char* kQuad = "quad";
constexpr const char* kCube = "cube";
/// The painter draws a quad in its object's x-y plane; turned by this it
/// lies in the parent's x-z plane, facing the parent's +y.
constexpr engine::Vector3 kLieFlat{90, 0, 0};

std::shared_ptr<engine::Material> MakeMaterial(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>(name);
    material->color = color;
    return material;
}

}  // namespace

engine::Color ToColor(const content::Rgba& c) {
    return {c.r, c.g, c.b, c.a};
}

engine::Template CardTemplate() {
    // Shared by every card until the deck or a drag changes a card's own copy.
    auto frame = MakeMaterial("CardFrame", engine::Color::Black());
    auto face = MakeMaterial("CardFace", ui::kPaper);
    auto picture = MakeMaterial("CardPicture", engine::Color::White());
    auto filler = MakeMaterial("CardFiller", {1, 1, 1, 0.35f});
    return {"Card", [frame, face, picture, filler](engine::Object& root) {
                auto* collider = root.AddComponent<engine::BoxCollider>();
                collider->size = {kCardSize, 0.02f, kCardSize};

                engine::Object& faceObject = root.CreateChild("Face");
                faceObject.transform().SetLocalEulerAngles(kLieFlat);
                faceObject.transform().SetLocalScale({kCardSize, kCardSize, 1});
                auto* renderer = faceObject.AddComponent<engine::Renderer>();
                renderer->mesh = kQuad;
                renderer->SetSharedMaterial(0, frame);
                renderer->SetSharedMaterial(1, face);
                renderer->SetSharedMaterial(2, picture);

                // A bar just below the card's lower edge, a hair nearer the
                // camera than the card so the two never tie in depth.
                engine::Object& fillerObject = root.CreateChild("Filler");
                fillerObject.transform().SetLocalPosition({0, 0.001f, -kCardSize * 0.56f});
                fillerObject.transform().SetLocalEulerAngles(kLieFlat);
                fillerObject.transform().SetLocalScale({kCardSize, kCardSize * 0.05f, 1});
                auto* fillerRenderer = fillerObject.AddComponent<engine::Renderer>();
                fillerRenderer->mesh = kQuad;
                fillerRenderer->SetSharedMaterial(filler);

                auto* card = root.AddComponent<Swipeable>();
                card->_renderer = renderer;
                card->_fillerRenderer = fillerRenderer;
            }};
}

engine::Template CoinTemplate() {
    const engine::TextureRef coin = ui::Emoji("emoji:🪙");
    return {"Coin", [coin](engine::Object& root) {
                auto* rect = root.AddComponent<engine::RectTransform>();
                rect->sizeDelta = {72, 72};
                ui::AddImage(root, ui::kWhite).sprite = coin;
            }};
}

engine::Template CharacterTemplate(const content::Opponent& opponent) {
    const engine::TextureRef head = ui::Emoji(opponent.head);
    auto body = MakeMaterial("Body", ToColor(opponent.color));
    auto headMaterial = MakeMaterial("Head", engine::Color::White());
    headMaterial->SetTexture(engine::Material::kBaseMap, head);
    return {opponent.name, [body, headMaterial](engine::Object& root) {
                auto* animator = root.AddComponent<engine::Animator>();
                root.AddComponent<EnemyAnimationController>()->_myAnimator = animator;

                // The parent faces the camera: local -z is toward it.
                engine::Object& bodyObject = root.CreateChild("Body");
                bodyObject.transform().SetLocalPosition({0, -0.12f, 0.04f});
                bodyObject.transform().SetLocalScale({0.22f, 0.1f, 0.08f});
                auto* bodyRenderer = bodyObject.AddComponent<engine::Renderer>();
                bodyRenderer->mesh = kCube;
                bodyRenderer->SetSharedMaterial(body);

                engine::Object& headObject = root.CreateChild("Head");
                headObject.transform().SetLocalPosition({0, 0.03f, -0.02f});
                headObject.transform().SetLocalScale({0.24f, 0.24f, 1});
                auto* headRenderer = headObject.AddComponent<engine::Renderer>();
                headRenderer->mesh = kQuad;
                headRenderer->SetSharedMaterial(headMaterial);
            }};
}

}  // namespace scenes
