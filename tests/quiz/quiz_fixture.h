#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/loop/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/game_flow/game_state_controller.h"
#include "game/persistence/global_variables.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"
#include "tests/support/game_flow_fixture.h"

namespace quiz_test {

using Dovra::GameStatesFactory::GameStateController;
using Dovra::GameStatesFactory::GameStateDataScriptable;

/// Counts the raises of SwipeManager::OnSwipeCard and keeps their arguments.
struct SwipeLog {
    std::vector<bool> answers;
    std::uint64_t id = 0;
    void Listen() {
        id =
            SwipeManager::OnSwipeCard.Add([this](bool isCorrect) { answers.push_back(isCorrect); });
    }
    ~SwipeLog() { SwipeManager::OnSwipeCard.Remove(id); }
};

/// A game scene cut down to what the quiz needs: the shared game flow and a
/// main camera for pointer routing.
class QuizTest : public testing_support::GameFlowTest {
  protected:
    QuizTest() {
        engine::World::Build build(w.world);
        AddFlowObjects();
        camera = &w.world.CreateObject("Main Camera");
        camera->tag = engine::Camera::kMainCameraTag;
        camera->AddComponent<engine::Camera>();
    }

    static std::shared_ptr<const SO_Question> Question(const std::vector<bool>& answers) {
        auto question = std::make_shared<SO_Question>();
        question->QuestionDescription = "Is it a cat?";
        int n = 0;
        for (bool answer : answers)
            question->ImageList.Add(engine::MakeTexture("picture " + std::to_string(n++), 64, 64),
                                    answer);
        return question;
    }

    /// A card like the game's: Swipeable, collider and a three-slot renderer
    /// on the root, the progress filler on a child.
    static engine::Template CardTemplate() {
        return {"Card", [](engine::Object& root) {
                    root.AddComponent<engine::BoxCollider>()->size = {2, 3, 0.1f};
                    auto* renderer = root.AddComponent<engine::Renderer>();
                    for (std::size_t slot = 0; slot < 3; ++slot)
                        renderer->SetSharedMaterial(slot, std::make_shared<engine::Material>());
                    auto* filler = root.CreateChild("Filler").AddComponent<engine::Renderer>();
                    filler->SetSharedMaterial(std::make_shared<engine::Material>());
                    auto* card = root.AddComponent<Swipeable>();
                    card->_renderer = renderer;
                    card->_fillerRenderer = filler;
                }};
    }

    engine::Object* camera = nullptr;
};

}  // namespace quiz_test
