#include "scenes/templates.h"

#include <cmath>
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

/// An answered card flies a unit past the side of the deck and rests there
/// until the deck is cleared: off a phone's screen, but in view at the sides
/// of a wider one (a tablet's 3:4). Once it rests that far out this hides
/// it. No card in play gets that far: a finger at the edge of the widest
/// screen drags a card less than a unit.
class AnsweredCardHider : public engine::Component {
  public:
    /// How far from the deck's centre an answered card rests, at least.
    static constexpr float kOutOfPlay = 1.0f;

  protected:
    void OnUpdate() override {
        if (hidden_) return;
        const float x = transform().localPosition().x;
        const bool resting = x == lastX_;
        lastX_ = x;
        if (!resting || std::fabs(x) < kOutOfPlay) return;
        hidden_ = true;
        for (auto& child : object().children())
            if (auto* renderer = child->GetComponent<engine::Renderer>())
                renderer->SetEnabled(false);
    }

  private:
    float lastX_ = 0;
    bool hidden_ = false;
};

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
                root.AddComponent<AnsweredCardHider>();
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
