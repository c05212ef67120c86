#pragma once
#include "engine/scene/component.h"

/// Makes sure the boot scene always leads on to the game scene. The remote
/// configuration controller loads the game scene once per run; when the boot
/// scene is entered again later in the run (a restart at a typed level), this
/// hands over at once. It also stops the wait for a service that never
/// answers, and stands in for a boot scene that has no controller.
class BootSceneHandover : public engine::Component {
  public:
    // Editor-set (the scene assembly fills these before the creation step).
    /// How long the first boot waits for the remote configuration.
    float RemoteConfigWaitSeconds = 10;

  protected:
    void OnStart() override;

  private:
    void GiveUpWaiting();
};
