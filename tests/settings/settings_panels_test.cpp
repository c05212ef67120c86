#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"
#include "game/camera/simple_follow.h"
#include "game/persistence/global_variables.h"
#include "game/settings/camera_settings.h"
#include "game/settings/control_settings.h"
#include "game/settings/input_field_base.h"
#include "tests/support/fixture_world.h"

namespace {

SliderBinder& Widget(engine::World& world, const std::string& name, float min, float max) {
    auto& root = world.CreateObject(name);
    auto* binder = root.AddComponent<SliderBinder>();
    binder->valueText = root.CreateChild("value").AddComponent<engine::Text>();
    auto* slider = root.CreateChild("slider").AddComponent<engine::Slider>();
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->onValueChanged.AddWired(binder, &SliderBinder::ValueChange);
    return *binder;
}

/// The camera panel as the scene wires it, on fresh save data with known
/// defaults, for the camera type the test picks.
class CameraPanelTest : public ::testing::Test {
  protected:
    CameraPanelTest() {
        GlobalVariables::GameData = std::make_shared<GameData>(
            0.5f, 0.5f, Vector3DataType{1, 2, 3}, Vector3DataType{40, 5, 6}, 0.1f,
            Vector3DataType{0, 3, -6}, Vector3DataType{20, 0, 0}, 1.0f, 1.0f);
        engine::World::Build build(w.world);
        cameras = w.world.CreateObject("cameras").AddComponent<CameraManager>();
        camera = w.world.CreateObject("panel").AddComponent<CameraSettings>();
        camera->SetEnabled(false);
        follow = w.world.CreateObject("free").AddComponent<CameraFollow>();
        camera->CameraFollow = follow;
        camera->DefaultCameraState = &target;
        using Handler = void (CameraSettings::*)(float);
        const Handler handlers[] = {
            &CameraSettings::OnCameraPosXUpdate, &CameraSettings::OnCameraPosYUpdate,
            &CameraSettings::OnCameraPosZUpdate, &CameraSettings::OnCameraRotXUpdate,
            &CameraSettings::OnCameraRotYUpdate, &CameraSettings::OnCameraRotZUpdate};
        engine::Ref<SliderBinder>* slots[] = {&camera->CameraPosX, &camera->CameraPosY,
                                              &camera->CameraPosZ, &camera->CameraRotX,
                                              &camera->CameraRotY, &camera->CameraRotZ};
        for (int i = 0; i < 6; ++i) {
            SliderBinder& binder = Widget(w.world, "slider" + std::to_string(i), -180, 180);
            binder.FindSlider()->onValueChanged.AddWired(camera, handlers[i]);
            *slots[i] = &binder;
            sliders[static_cast<std::size_t>(i)] = binder.FindSlider();
        }
    }
    ~CameraPanelTest() override { GlobalVariables::GameData.reset(); }
    SettingsData& S() { return GlobalVariables::GameData->Settings; }
    float Shown(int i) const { return sliders[static_cast<std::size_t>(i)]->value(); }

    SimpleFollow target;
    testing_support::FixtureWorld w;
    CameraManager* cameras = nullptr;
    CameraSettings* camera = nullptr;
    CameraFollow* follow = nullptr;
    std::array<engine::Slider*, 6> sliders{};
};

TEST_F(CameraPanelTest, FreeCameraSlidersWriteTheSavedValueThenTheLiveCamera) {
    camera->SetEnabled(true);  // shows the stored values
    EXPECT_EQ((std::array<float, 5>{Shown(0), Shown(1), Shown(2), Shown(3), Shown(4)}),
              (std::array<float, 5>{1, 2, 3, 40, 5}));
    EXPECT_EQ(Shown(5), 0);  // rotation z is not refreshed
    EXPECT_EQ(follow->PositionOffset, (engine::Vector3{1, 2, 3}));

    sliders[0]->SetValue(-4);
    sliders[5]->SetValue(30);
    EXPECT_EQ(S().FreeCameraPositionOffset.X, -4);
    EXPECT_EQ(follow->PositionOffset.x, -4);
    EXPECT_EQ(S().FreeCameraAngles.Z, 30);
    EXPECT_EQ(follow->Angles.z, 30);

    // Reset restores position and rotation x, y; a changed z survives; no
    // slider and not the live camera are touched.
    camera->ResetCameraSettings();
    EXPECT_EQ(S().FreeCameraPositionOffset.X, 1);
    EXPECT_EQ(S().FreeCameraAngles.X, 40);
    EXPECT_EQ(S().FreeCameraAngles.Z, 30);
    EXPECT_EQ(Shown(0), -4);
    EXPECT_EQ(follow->PositionOffset.x, -4);
}

TEST_F(CameraPanelTest, TargetCameraSlidersChangeTheBehaviourAssetOnly) {
    cameras->CameraType = CameraManager::CameraTypes::TARGET_CAMERA;
    target.SetPosOffset({7, 8, 9});
    target.SetLookOffset({10, 11, 12});
    camera->SetCameraValues();
    EXPECT_EQ((std::array<float, 5>{Shown(0), Shown(1), Shown(2), Shown(3), Shown(4)}),
              (std::array<float, 5>{7, 8, 9, 10, 11}));

    const SettingsData before = S();
    sliders[1]->SetValue(-2);
    sliders[5]->SetValue(45);
    EXPECT_EQ(target.PosOffset(), (engine::Vector3{7, -2, 9}));
    EXPECT_EQ(target.LookOffset(), (engine::Vector3{10, 11, 45}));
    EXPECT_EQ(S().FreeCameraPositionOffset.Y, before.FreeCameraPositionOffset.Y);
    EXPECT_EQ(follow->PositionOffset, engine::Vector3{});

    camera->ResetCameraSettings();
    EXPECT_EQ(target.PosOffset(), (engine::Vector3{0, 3, -6}));
    EXPECT_EQ(target.LookOffset(), (engine::Vector3{20, 0, 0}));
}

TEST(ControlSettingsTest, ShowsTheStoredSpeedAndResetsTo3Point5) {
    GlobalVariables::GameData =
        std::make_shared<GameData>(0.0f, 0.0f, Vector3DataType{}, Vector3DataType{}, 0.0f,
                                   Vector3DataType{}, Vector3DataType{}, 0.0f, 0.0f);
    GlobalVariables::GameData->Player.PlayerSpeed = 6;
    testing_support::FixtureWorld w;
    SliderBinder* binder = nullptr;
    ControlSettings* control = nullptr;
    {
        engine::World::Build build(w.world);
        binder = &Widget(w.world, "speed", 0, 10);
        control = w.world.CreateObject("control").AddComponent<ControlSettings>();
        control->PlayerSpeedSliderBinder = binder;
        binder->FindSlider()->onValueChanged.AddWired(control,
                                                      &ControlSettings::OnPlayerSpeedChanged);
    }  // enabled here: shows the stored speed
    EXPECT_EQ(binder->FindSlider()->value(), 6);
    EXPECT_EQ(binder->valueText->text, "06.00");

    control->OnResetButtonClicked();
    EXPECT_EQ(binder->valueText->text, "03.50");
    EXPECT_EQ(GlobalVariables::GameData->Player.PlayerSpeed, 3.5f);
    GlobalVariables::GameData.reset();
}

TEST(InputFieldLevelNumberTest, ParsesWholeLevelNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
        int level;
    };
    const Case cases[] = {{"12", true, 12},         {"  7 ", true, 7},
                          {"+3", true, 3},          {"2147483647", true, 2147483647},
                          {"", false, 0},           {"abc", false, 0},
                          {"1a", false, 0},         {"-", false, 0},
                          {"0", false, 0},          {"-4", false, 0},
                          {"2147483648", false, 0}, {"1 2", false, 0},
                          {"1.5", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int level = -99;
        EXPECT_EQ(InputFieldLevelNumber::ParseLevelNumber(c.text, level), c.ok);
        if (c.ok) {
            EXPECT_EQ(level, c.level);
        }
    }
}

}  // namespace
