#include "game/quality/quality_settings_android.h"

#include <charconv>
#include <string>

#include "engine/base/log.h"
#include "engine/base/log_text.h"
#include "engine/compat/std_compat.h"
#include "engine/loop/world.h"
#include "engine/platform/device_memory.h"
#include "engine/platform/target_frame_rate.h"
#include "engine/render/quality_levels.h"
#include "engine/scene/object.h"
#include "game/quality/quality_settings_general.h"

namespace {

using Tier = QualitySettingsGeneral::DeviceCapabilities;

constexpr int kCappedFrameRate = 30;
constexpr int kHighEndFrameRate = 60;
constexpr const char* kBuiltInThresholds = "7.3/5.3/3.6";

const char* ShadowName(int mode) {
    return mode == 1 ? "hard" : mode == 2 ? "soft" : "none";
}

bool ManagerReady() {
    const QualitySettingsGeneral* manager = QualitySettingsGeneral::Instance.Get();
    return manager && manager->QualityManagerAvailable;
}

}  // namespace

bool ParseRamThresholds(const std::string& text, float thresholds[3]) {
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        if (from > text.size()) return false;
        const std::size_t slash = text.find('/', from);
        const std::size_t end = slash == std::string::npos ? text.size() : slash;
        const char* first = text.data() + from;
        const char* last = text.data() + end;
        const auto [ptr, ec] = engine::compat::FromChars(first, last, thresholds[i]);
        if (ec != std::errc() || ptr != last || first == last) return false;
        from = end + 1;
    }
    return true;
}

void QualitySettingsAndroid::OnCreate() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(object());
        return;
    }
    Instance = this;
}

void QualitySettingsAndroid::OnUpdate() {
    if (_isSetted || !ManagerReady()) return;
    _isSetted = true;
    QualitySettingOnEnable();
}

void QualitySettingsAndroid::QualitySettingOnEnable() {
    QualitySettingsGeneral* manager = QualitySettingsGeneral::Instance.Get();
    if (!manager) return;
    engine::SetTargetFrameRate(kCappedFrameRate);

    float t[3];
    if (!ParseRamThresholds(manager->AndroidRamValues(), t)) {
        engine::Log::Info("Quality thresholds " + engine::Quoted(manager->AndroidRamValues()) +
                          " are not three numbers; using " + kBuiltInThresholds);
        ParseRamThresholds(kBuiltInThresholds, t);
    }

    const int megabytes = engine::DeviceMemoryMegabytes();
    const float ram = static_cast<float>(megabytes) * 0.0009765625f;
    engine::Log::Info("Device Ram = " + engine::FormatG(ram));

    const Tier tier = ram >= t[0]   ? Tier::HIGH
                      : ram >= t[1] ? Tier::NORMAL
                      : ram >= t[2] ? Tier::LOW
                                    : Tier::VERY_LOW;
    if (tier == Tier::HIGH) engine::SetTargetFrameRate(kHighEndFrameRate);
    manager->CurrentDeviceCapability = tier;
    switch (tier) {
        case Tier::HIGH:
            manager->SetQualityIndexForHighEnd();
            manager->SetRenderScale();
            manager->SetShadowForHighEnd();
            break;
        case Tier::NORMAL:
            manager->SetQualityIndexForNormalLevel();
            manager->SetRenderScale();
            manager->SetShadowForNormalLevel();
            break;
        case Tier::LOW:
            manager->SetQualityIndexForLowEnd();
            manager->SetRenderScale();
            manager->SetShadowsForLowEnd();
            break;
        case Tier::VERY_LOW:
            manager->SetQualityIndexForVeryLowEnd();
            manager->SetRenderScale();
            manager->SetShadowsForVeryLowEnd();
            break;
    }

    if (OnTierChosen) {
        OnTierChosen(std::string("quality: ") + QualitySettingsGeneral::TierName(tier) +
                     " (memory " + std::to_string(megabytes) + " MB), level " +
                     std::to_string(engine::QualityLevels::Level()) + ", render scale " +
                     engine::FormatG(engine::QualityLevels::CurrentRenderScale()) + ", shadows " +
                     ShadowName(manager->ShadowMode()) + ", " +
                     std::to_string(engine::TargetFrameRate()) + " fps");
    }
}

void QualitySettingsIos::OnCreate() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(object());
        return;
    }
    Instance = this;
}

void QualitySettingsIos::OnUpdate() {
    if (_isSetted || !ManagerReady()) return;
    _isSetted = true;
}
