#include "engine/platform/device_memory.h"

#include <gtest/gtest.h>

#include "engine/render/quality_levels.h"

namespace {

TEST(DeviceMemoryTest, TheOverrideWinsOverTheFrontEndWhichWinsOverTheSystem) {
    const int system = engine::SystemMemoryMegabytes();
#if defined(__linux__)
    EXPECT_GT(system, 0);
#endif
    EXPECT_EQ(engine::DeviceMemoryMegabytes(), system);
    engine::SetDeviceMemoryProvider([] { return 4096; });
    EXPECT_EQ(engine::DeviceMemoryMegabytes(), 4096);
    engine::SetDeviceMemoryOverride(3686);
    EXPECT_EQ(engine::DeviceMemoryMegabytes(), 3686);
    engine::SetDeviceMemoryOverride(std::nullopt);
    engine::SetDeviceMemoryProvider({});
    EXPECT_EQ(engine::DeviceMemoryMegabytes(), system);
}

TEST(QualityLevelsTest, LevelsAreClampedAndAScaleOutsideZeroToOneDrawsFullSize) {
    engine::QualityLevels::Reset();
    engine::QualityLevels::SetLevel(7);
    EXPECT_EQ(engine::QualityLevels::Level(), engine::QualityLevels::kCount - 1);
    engine::QualityLevels::PipelineSettings(3).renderScale = 0.6f;
    EXPECT_FLOAT_EQ(engine::QualityLevels::CurrentRenderScale(), 0.6f);
    for (float bad : {0.0f, -1.0f, 1.5f}) {
        engine::QualityLevels::PipelineSettings(3).renderScale = bad;
        EXPECT_FLOAT_EQ(engine::QualityLevels::CurrentRenderScale(), 1.0f) << bad;
    }
    engine::QualityLevels::SetLevel(-2);
    EXPECT_EQ(engine::QualityLevels::Level(), 0);
    engine::QualityLevels::Reset();
}

}  // namespace
