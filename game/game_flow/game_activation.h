#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

/// Switches the game's content object on when the scene is created, so the
/// scene can be edited with that content off.
class GameActivation : public engine::Component {
  public:
    /// For the scene assembly: the editor-set content object (may stay empty).
    void SetGameAssetObject(engine::Object* gameAssetObject) { _gameAssetObject = gameAssetObject; }

  protected:
    void OnCreate() override {
        if (engine::Object* asset = _gameAssetObject.Get()) asset->SetActive(true);
    }

  private:
    // Editor-set.
    engine::Ref<engine::Object> _gameAssetObject;
};
