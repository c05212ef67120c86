#include "game/services/sdk_manager.h"

#include "engine/base/log.h"
#include "engine/scene/handle.h"
#include "game/persistence/remote_config_controller.h"

void SdkManager::OnCreate() {
    if (ByteBrew) ByteBrew->InitializeByteBrew();
    if (GameAnalytics) GameAnalytics->Initialize();
    if (!SocialSdk) return;
    if (SocialSdk->IsInitialized()) {
        SocialSdk->ActivateApp();
        return;
    }
    // The SDK may finish after the boot scene is gone.
    const engine::Ref<SdkManager> self(this);
    std::shared_ptr<ISocialPlatformSdk> sdk = SocialSdk;
    SocialSdk->Init(
        [self, sdk] {
            if (SdkManager* manager = self.Get())
                manager->InitCallback();
            else if (sdk->IsInitialized())
                sdk->ActivateApp();
        },
        // The game neither pauses nor resumes when the SDK hides or shows it.
        [](bool) {});
}

void SdkManager::InitCallback() {
    if (SocialSdk->IsInitialized()) {
        engine::Log::Info("Success to initialize the facebook SDK");
        SocialSdk->ActivateApp();
    } else {
        engine::Log::Info("Failed to Initialize the Facebook SDK");
    }
    SocialSdk->SetAdvertiserTrackingEnabled(true);
    SocialSdk->SetAutoLogAppEventsEnabled(true);
}

void SdkManager::OnUpdate() {
    if (!ByteBrew || !ByteBrew->IsByteBrewInitialized()) return;
    if (RemoteConfigController* controller = RemoteConfigController::Instance.Get())
        controller->GetRemoteConfigValues();
}
