#pragma once
#include <memory>

#include "engine/scene/component.h"
#include "game/services/analytics_services.h"

/// The boot scene's service start-up. On creation it starts the
/// remote-config analytics library, then the first analytics library, then
/// the social-platform SDK (or, when that is initialised already, records an
/// app activation). From the first frame on which the remote-config library
/// reports itself ready it asks the remote-configuration controller for its
/// values on every frame; the controller loads the game scene only once.
class SdkManager : public engine::Component {
  public:
    // Set by the scene assembly. Shared with the game scene's EventManager.
    std::shared_ptr<IGameAnalyticsService> GameAnalytics;
    std::shared_ptr<IByteBrewService> ByteBrew;
    std::shared_ptr<ISocialPlatformSdk> SocialSdk;

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    void InitCallback();
};

/// An empty component; its start step does nothing.
class AttPermissionRequest : public engine::Component {};
