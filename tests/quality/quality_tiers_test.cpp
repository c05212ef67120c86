/*
 * Checks how device memory decides the quality tier, and what each tier does to the frame rate,
 * quality level, render scale and shadows. QualityScene builds a light and an object carrying both
 * quality components, with the memory size faked. Building it runs the creation step, which caps
 * the frame rate at 30; the first frame then picks the tier. Tests that change a configured value
 * therefore do so between constructing the scene and running that frame. Quality level, frame rate
 * and the tier callback are process-wide, so only one scene may exist at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/device_memory.h"
#include "engine/platform/target_frame_rate.h"
#include "engine/render/light.h"
#include "engine/render/quality_levels.h"
#include "game/persistence/global_variables.h"
#include "game/quality/quality_settings_android.h"
#include "game/quality/quality_settings_general.h"
#include "tests/support/fixture_world.h"

namespace {

using Tier = QualitySettingsGeneral::DeviceCapabilities;

/// The quality manager and the memory test as the game scene sets them up,
/// on a device with the given memory. Process-wide quality state is reset
/// around each use.
class QualityScene {
  public:
    // Global state is set before the objects exist, because the creation step already writes the
    // frame rate. The manager's fields are filled in while the build scope is open, so that step
    // sees them when the scope closes. Starting from a frame rate of 0 lets a test tell "never
    // written" from "capped at 30".
    explicit QualityScene(int megabytes, bool available = true) {
        engine::QualityLevels::Reset();
        engine::SetTargetFrameRate(0);
        engine::SetDeviceMemoryOverride(megabytes);
        QualitySettingsAndroid::OnTierChosen = [this](const std::string& l) { lines.push_back(l); };
        engine::World::Build build(w.world);
        light = w.world.CreateObject("Light").AddComponent<engine::Light>();
        auto& object = w.world.CreateObject("Quality");
        manager = object.AddComponent<QualitySettingsGeneral>();
        manager->QualityManagerAvailable = available;
        manager->directionalLight = light;
        manager->VeryLowPipelineSettings = &engine::QualityLevels::PipelineSettings(0);
        manager->LowPipelineSettings = &engine::QualityLevels::PipelineSettings(1);
        manager->MediumPipelineSettings = &engine::QualityLevels::PipelineSettings(2);
        manager->HighPipelineSettings = &engine::QualityLevels::PipelineSettings(3);
        android = object.AddComponent<QualitySettingsAndroid>();
    }
    // The callback captures this, so it is cleared while the lines vector is still alive. The
    // other resets keep the faked memory, the quality levels and any remote configuration from
    // reaching the next test.
    ~QualityScene() {
        QualitySettingsAndroid::OnTierChosen = nullptr;
        engine::SetDeviceMemoryOverride(std::nullopt);
        engine::QualityLevels::Reset();
        GlobalVariables::RemoteConfig.reset();
    }

    std::vector<std::string> lines;
    testing_support::FixtureWorld w;
    engine::Light* light = nullptr;
    QualitySettingsGeneral* manager = nullptr;
    QualitySettingsAndroid* android = nullptr;
};

TEST(QualityTiersTest, MemoryChoosesTheTierAndItsSettings) {
    struct Case {
        int megabytes;
        Tier tier;
        int fps, level;
        float scale;
        int shadows;
        const char* line;
    };
    // The sizes sit on both sides of the limits 7.3, 5.3 and 3.6, taken in units of 1024 MB: 7.3 *
    // 1024 = 7475.2, so 7476 is HIGH and 7475 is NORMAL. Likewise 5427.2 parts 5428 from 5427, and
    // 3686.4 parts 3687 from 3686. A null line means the message text is not compared.
    const Case cases[] = {
        {7476, Tier::HIGH, 60, 3, 1.0f, 0,
         "quality: HIGH (memory 7476 MB), level 3, render scale 1, shadows none, 60 fps"},
        {7475, Tier::NORMAL, 30, 2, 0.8f, 1,
         "quality: NORMAL (memory 7475 MB), level 2, render scale 0.8, shadows hard, 30 fps"},
        {5428, Tier::NORMAL, 30, 2, 0.8f, 1, nullptr},
        {5427, Tier::LOW, 30, 1, 0.6f, 0,
         "quality: LOW (memory 5427 MB), level 1, render scale 0.6, shadows none, 30 fps"},
        {3687, Tier::LOW, 30, 1, 0.6f, 0, nullptr},
        {3686, Tier::VERY_LOW, 30, 0, 0.5f, 0,
         "quality: VERY_LOW (memory 3686 MB), level 0, render scale 0.5, shadows none, 30 fps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        QualityScene q(c.megabytes);
        EXPECT_EQ(engine::TargetFrameRate(), 30);  // capped from the creation step on
        q.w.Frame();
        EXPECT_EQ(q.manager->CurrentDeviceCapability, c.tier);
        EXPECT_EQ(engine::TargetFrameRate(), c.fps);
        EXPECT_EQ(engine::QualityLevels::Level(), c.level);
        EXPECT_FLOAT_EQ(engine::QualityLevels::CurrentRenderScale(), c.scale);
        EXPECT_EQ(static_cast<int>(q.light->shadows), c.shadows);
        // Must be an ASSERT, because lines[0] is read next.
        ASSERT_EQ(q.lines.size(), 1u);
        if (c.line) {
            EXPECT_EQ(q.lines[0], c.line);
        }
        q.w.Frames(3);
        EXPECT_EQ(q.lines.size(), 1u);  // decided once
    }
}

TEST(QualityTiersTest, StartUpLinesAndTheDeviceRamLine) {
    QualityScene q(7476);
    q.w.Frame();
    std::vector<std::string> texts;
    for (const auto& line : q.w.log.lines()) texts.push_back(line.text);
    // The whole log is compared, so an extra or reordered line fails too. The last value is 7476 /
    // 1024 = 7.30078125, printed with six significant digits.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"FrameRate_setted_30_awake", "FrameRate_setted_30_start",
                                        "Device Ram = 7.30078"}));
}

TEST(QualityTiersTest, ASecondManagerDestroysItselfButStillCapsTheFrameRate) {
    QualityScene q(8000);
    q.w.Frame();
    ASSERT_EQ(engine::TargetFrameRate(), 60);
    // Declared outside the build scope so that it can still be asked, after the next frame,
    // whether the object is alive.
    engine::Ref<engine::Object> copy;
    {
        engine::World::Build build(q.w.world);
        copy = &q.w.world.CreateObject("Copy");
        copy->AddComponent<QualitySettingsGeneral>()->QualityManagerAvailable = true;
    }
    q.w.Frame();
    // 8000 MB is HIGH, so the rate was 60. The copy's creation step lowers it to 30, and it stays
    // there because the first manager has already made its one decision. The copy is gone before
    // its start step, hence two awake lines but one start line.
    EXPECT_EQ(engine::TargetFrameRate(), 30);
    EXPECT_EQ(q.w.log.Count("FrameRate_setted_30_awake"), 2);
    EXPECT_EQ(q.w.log.Count("FrameRate_setted_30_start"), 1);
    EXPECT_EQ(QualitySettingsGeneral::Instance.Get(), q.manager);
    EXPECT_FALSE(copy);
}

TEST(QualityTiersTest, WithoutTheMasterSwitchNothingIsTouched) {
    QualityScene q(8000, /*available=*/false);
    // Soft is a mode that no tier in the table above sets, so any write to the light would show.
    q.light->shadows = engine::ShadowMode::Soft;
    q.w.Frames(2);
    EXPECT_EQ(engine::TargetFrameRate(), 0);
    EXPECT_EQ(engine::QualityLevels::Level(), 0);
    EXPECT_TRUE(q.lines.empty());
    EXPECT_EQ(q.light->shadows, engine::ShadowMode::Soft);
}

TEST(QualityTiersTest, TierValuesAsConfigured) {
    {
        SCOPED_TRACE("all-devices shadows off: no tier switches them on");
        // 6000 / 1024 is about 5.86, which is NORMAL, the tier that otherwise gives hard shadows.
        QualityScene q(6000);
        q.manager->_toggleShadowForAll = 0;
        q.w.Frame();
        EXPECT_EQ(q.manager->CurrentDeviceCapability, Tier::NORMAL);
        EXPECT_EQ(q.light->shadows, engine::ShadowMode::None);
    }
    {
        SCOPED_TRACE("LOW configured to quality level 2 writes the medium settings");
        QualityScene q(4000);
        // The tier's render scale goes into the settings of the level it is mapped to: LOW's 0.6
        // lands in entry 2, while entry 1 keeps 1.0.
        q.manager->_qualityIndexForLowEnd = 2;
        q.w.Frame();
        EXPECT_EQ(engine::QualityLevels::Level(), 2);
        EXPECT_FLOAT_EQ(engine::QualityLevels::PipelineSettings(2).renderScale, 0.6f);
        EXPECT_FLOAT_EQ(engine::QualityLevels::PipelineSettings(1).renderScale, 1.0f);
    }
}

TEST(QualityTiersTest, Thresholds) {
    float t[3];
    ASSERT_TRUE(ParseRamThresholds("7.3/5.3/3.6", t));
    EXPECT_FLOAT_EQ(t[0], 7.3f);
    EXPECT_FLOAT_EQ(t[2], 3.6f);
    // Rejected are too few parts, a decimal comma, a part that is not a number, an empty string
    // and an empty middle part.
    for (const char* bad : {"7.3/5.3", "7,3/5.3/3.6", "7.3/x/3.6", "", "7.3//3.6"})
        EXPECT_FALSE(ParseRamThresholds(bad, t)) << bad;

    QualityScene q(4000);
    q.manager->SetAndroidRamValues("lots");
    q.w.Frame();
    EXPECT_TRUE(q.w.log.Contains("\"lots\" are not three numbers; using 7.3/5.3/3.6"));
    // 4000 / 1024 is about 3.91, between the fallback limits 3.6 and 5.3, so the tier shows that
    // the fallback is really used.
    EXPECT_EQ(q.manager->CurrentDeviceCapability, Tier::LOW);
}

}  // namespace
