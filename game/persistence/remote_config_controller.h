#pragma once
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/persistence/remote_config.h"
#include "game/persistence/remote_config_service.h"

/// The boot scene's bridge to the remote configuration: fetches the level
/// order and then loads the game scene, at most once per run. The first
/// controller survives every later scene load (with the root of its object);
/// a controller in a boot scene that is loaded again destroys its object, so
/// it belongs on a root object of its own.
class RemoteConfigController : public engine::Component {
  public:
    static constexpr int kGameSceneBuildIndex = 1;
    static constexpr const char* kLevelOrderKey = "level_order";

    /// The one live controller; set by the first one created.
    static inline engine::Ref<RemoteConfigController> Instance;

    /// The tuning record; only its level order is ever fetched.
    RemoteConfig RemoteConfigData;

    // Editor-set (the scene assembly fills these before the creation step).
    /// Whether the remote configuration is used at all.
    bool IsRemoveConfigActive = false;
    /// Where the remote values come from; the local backend (the data
    /// folder's "remote_config.json") when the scene assembly sets none.
    std::shared_ptr<IRemoteConfigService> Service;

    /// Asks the service for the level order and goes on to the game scene
    /// once it has answered (at once while the remote configuration is off).
    /// An answer that supplied nothing at all leaves the order absent.
    /// Safe to call on every frame: each call while it is on registers one
    /// more answer, every answer stores the same order, and only the first
    /// one loads the scene.
    void GetRemoteConfigValues();

    /// True once this controller has asked for the game scene.
    bool NextSceneTriggered() const { return _nextSceneTriggered; }
    /// Goes on to the game scene without waiting for the service any longer
    /// (the boot scene's handover uses it when the service does not answer).
    /// An answer that arrives later still stores its order.
    void ProceedWithoutRemoteValues() { ToTheNextScene(); }
    /// True while the game scene waits for the service's answer: asked for,
    /// not arrived, not given up on.
    bool AwaitsRemoteAnswer() const {
        return !_nextSceneTriggered && Service && Service->AwaitsAnswer();
    }

  protected:
    void OnCreate() override;
    /// Lets the service deliver an answer that has arrived.
    void OnUpdate() override;

  private:
    void ToTheNextScene();
    IRemoteConfigService& ServiceInUse();

    bool _nextSceneTriggered = false;
};
