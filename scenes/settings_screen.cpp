// The settings over the game: the player's panel (sound, vibration, reduced
// motion, the version) in every build, the development settings (camera, controls, level
// jump, reset) and the development tools, and the device quality manager.
// The settings canvases are drawn above every other screen; each panel covers
// the whole screen with a veil that catches the pointer, so nothing behind a
// panel (the cards among them) can be touched while it is open.
#include <string>

#include "engine/render/light.h"
#include "engine/render/quality_levels.h"
#include "engine/scene/object.h"
#include "engine/ui/input_field.h"
#include "game/camera/base_camera_state.h"
#include "game/camera/camera_follow.h"
#include "game/camera/simple_follow.h"
#include "game/duel/ui_manager.h"
#include "game/persistence/development_tools.h"
#include "game/persistence/level_manager.h"
#include "game/quality/quality_settings_android.h"
#include "game/quality/quality_settings_general.h"
#include "game/settings/camera_settings.h"
#include "game/settings/control_settings.h"
#include "game/settings/input_field_base.h"
#include "game/settings/player_settings_panel.h"
#include "game/settings/setting_toggle_buttons.h"
#include "game/settings/settings_panel_controller.h"
#include "game/settings/slider_binder.h"
#include "game/settings/toggle_button_reduce_motion.h"
#include "scenes/game_assembly.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

using engine::Object;
using ui::kBottom;
using ui::kCentre;
using ui::kTop;

// Both settings canvases, the development one and the player's, are built with this order. The
// development tools stay one step higher at 3, so a new canvas meant to lie between the two needs
// these numbers spread out.
constexpr int kSettingsOrder = 2;
/// The development tools are drawn over everything, settings included.
constexpr int kDevelopmentToolsOrder = 3;
// Alpha 1 makes the development panels and the player's card opaque, while the veil's 0.7 lets
// about 30% of the game show around that card.
constexpr engine::Color kPanel{0.08f, 0.09f, 0.14f, 1};
constexpr engine::Color kVeil{0.02f, 0.03f, 0.06f, 0.7f};
constexpr engine::Color kSwitchOff{0.42f, 0.44f, 0.5f, 1};
constexpr engine::Color kQuiet{0.62f, 0.65f, 0.72f, 1};

#ifndef QUIZDUEL_VERSION
// Used when the build defines no version, and the player's panel then reads "VERSION 0.0". A
// definition from the build must be a string, quotes included, because it is appended to text.
#define QUIZDUEL_VERSION "0.0"
#endif

/// A gear button that opens a settings panel.
engine::Button& Gear(Object& screen, const std::string& name, engine::Vector2 anchor,
                     engine::Vector2 offset) {
    engine::Button& gear =
        ui::MakeButton(screen, name, "", 0, anchor, offset, {140, 140}, {1, 1, 1, 0.2f});
    ui::Picture(gear.object(), "Icon", kCentre, {0, 0}, {96, 96}, ui::kWhite, "emoji:⚙️");
    return gear;
}

/// One row of the player's panel: the setting's name and its ON/OFF switch,
/// a thumb's size on a phone (140 pixels are 50 points where the layout
/// screen spans 390 points).
template <typename Switch>
engine::Button& SwitchRow(Object& card, const std::string& name, float y) {
    engine::Text& label =
        ui::Label(card, name + "Name", name, 46, ui::kTopLeft, {275, y}, {430, 100}, ui::kWhite);
    label.alignment = engine::Text::Alignment::Left;
    engine::Button& button = ui::MakeButton(card, name + "Switch", "ON", 56, ui::kTopRight,
                                            {-180, y}, {260, 140}, ui::kYes);
    button.accessibleName = name;
    // On a landscape screen (1080 high) the rows stand closer: row k of the
    // portrait card's (160 apart from -290) is 152 apart from -230.
    const float row = (-290 - y) / 160;
    const float landscapeY = -230 - 152 * row;
    ui::Landscape(label, ui::kTopLeft, {275, landscapeY});
    ui::Landscape(button, ui::kTopRight, {-180, landscapeY});
    auto* toggle = button.object().AddComponent<Switch>();
    toggle->OnColor = ui::kYes;
    toggle->OffColor = kSwitchOff;
    toggle->image = button.object().GetComponent<engine::Image>();
    toggle->_text = button.object().FindChild("Caption")->GetComponent<engine::Text>();
    button.onClick.AddWired(static_cast<ToggleButtonBase*>(toggle), &ToggleButtonBase::Toggle);
    return button;
}

/// A full-screen panel with its title; starts hidden.
Object& Panel(Object& canvas, const std::string& name, const std::string& title) {
    Object& panel = ui::Fill(canvas, name).object();
    ui::AddImage(panel, kPanel).raycastTarget = true;
    ui::Landscape(ui::Label(panel, "Title", title, 72, kTop, {0, -200}, {900, 110}, ui::kGold),
                  kTop, {0, -90});
    panel.SetActive(false);
    return panel;
}

/// A named slider with its value label; its changes rewrite the label and
/// reach `apply`.
template <typename Target>
engine::Slider& SettingSlider(Object& panel, const std::string& name, float y, float min, float max,
                              Target* target, void (Target::*apply)(float)) {
    // This object holds the binder and is the parent of both labels and the slider. Only the
    // slider is returned, and callers climb from it to this parent to find the binder, so the
    // slider must stay beneath it.
    Object& widget = ui::Place(panel, name, kTop, {0, y}, {900, 150}).object();
    auto* binder = widget.AddComponent<SliderBinder>();
    binder->nameText =
        &ui::Label(widget, "Name", name, 44, ui::kTopLeft, {170, -30}, {340, 60}, ui::kWhite);
    binder->valueText =
        &ui::Label(widget, "Value", "00.00", 44, ui::kTopRight, {-130, -30}, {260, 60}, ui::kGold);
    engine::Slider& slider = ui::MakeSlider(widget, "Slider", kBottom, {0, 40}, {820, 36});
    // The limits are set before any listener is attached, so a value shifted by the new range
    // cannot reach the label or the target while the screen is being built.
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    slider.onValueChanged.AddWired(binder, &SliderBinder::ValueChange);
    slider.onValueChanged.AddWired(target, apply);
    return slider;
}

}  // namespace

namespace {

/// The development settings' main panel: the two sub-panels' buttons, the
/// level field, the reset and CLOSE.
void BuildDevelopmentMainPanel(Object& canvas, SettingsPanelController& controller,
                               SettingsScreenObjects& parts) {
    Object& main = Panel(canvas, "SettingsPanel", "SETTINGS");
    controller.SettingsPanel = &main;
    // On a landscape screen the panels' buttons on the left, the level
    // jump and the reset on the right.
    parts.cameraButton =
        &ui::MakeButton(main, "CameraButton", "CAMERA", 64, kTop, {0, -420}, {620, 150});
    ui::Landscape(*parts.cameraButton, kCentre, {-400, 170});
    parts.controlButton =
        &ui::MakeButton(main, "ControlButton", "CONTROLS", 64, kTop, {0, -610}, {620, 150});
    ui::Landscape(*parts.controlButton, kCentre, {-400, -10});
    // The field is known by its caption (to assistive tools and test scripts).
    constexpr const char* kLevelCaption = "GO TO LEVEL";
    ui::Landscape(
        ui::Label(main, "LevelCaption", kLevelCaption, 44, kTop, {0, -780}, {620, 60}, ui::kWhite),
        kCentre, {400, 230});
    engine::RectTransform& fieldPlace = ui::Place(main, "LevelField", kTop, {0, -880}, {620, 120});
    ui::Landscape(fieldPlace, kCentre, {400, 120});
    Object& fieldObject = fieldPlace.object();
    ui::AddImage(fieldObject, ui::kPaper).raycastTarget = true;
    auto* field = fieldObject.AddComponent<engine::InputField>();
    field->accessibleName = kLevelCaption;
    field->characterLimit = 12;
    engine::Text& fieldText = ui::AddText(ui::Fill(fieldObject, "Text").object(), "", 60, ui::kInk);
    const engine::Ref<engine::Text> shown = &fieldText;
    field->onValueChanged.AddWired([shown](const std::string& text) {
        if (shown) shown->text = text;
    });
    auto* levelNumber = fieldObject.AddComponent<InputFieldLevelNumber>();
    field->onValueChanged.AddWired(static_cast<InputFieldBase*>(levelNumber),
                                   &InputFieldBase::OnValueChanged);
    parts.levelField = field;
    parts.resetProgressButton = &ui::MakeButton(main, "ResetProgressButton", "RESET PROGRESS", 52,
                                                kBottom, {0, 520}, {620, 140}, ui::kNo);
    ui::Landscape(*parts.resetProgressButton, kCentre, {400, -60});
    parts.closeButton =
        &ui::MakeButton(main, "CloseButton", "CLOSE", 64, kBottom, {0, 300}, {620, 160});
    ui::Landscape(*parts.closeButton, kBottom, {0, 110});
}

/// The camera panel: six sliders on the rig in use, RESET and BACK.
void BuildCameraPanel(Object& canvas, SettingsPanelController& controller,
                      SettingsScreenObjects& parts, const engine::Ref<SimpleFollow>& targetState,
                      const engine::Ref<CameraFollow>& freeCamera) {
    Object& cameraPanel = Panel(canvas, "CameraSettingsPanel", "CAMERA");
    controller.CameraSettingsPanel = &cameraPanel;
    auto* camera = cameraPanel.AddComponent<CameraSettings>();
    controller.CameraSettings = camera;
    camera->DefaultCameraState = targetState;
    camera->CameraFollow = freeCamera;
    struct SliderSpec {
        const char* name;
        float min, max;
        void (CameraSettings::*apply)(float);
        engine::Ref<SliderBinder> CameraSettings::*binder;
    };
    const SliderSpec specs[] = {
        {"POSITION X", -20, 20, &CameraSettings::OnCameraPosXUpdate, &CameraSettings::CameraPosX},
        {"POSITION Y", -20, 20, &CameraSettings::OnCameraPosYUpdate, &CameraSettings::CameraPosY},
        {"POSITION Z", -20, 20, &CameraSettings::OnCameraPosZUpdate, &CameraSettings::CameraPosZ},
        {"ROTATION X", -90, 90, &CameraSettings::OnCameraRotXUpdate, &CameraSettings::CameraRotX},
        {"ROTATION Y", -180, 180, &CameraSettings::OnCameraRotYUpdate, &CameraSettings::CameraRotY},
        {"ROTATION Z", -180, 180, &CameraSettings::OnCameraRotZUpdate, &CameraSettings::CameraRotZ},
    };
    float y = -380;
    int k = 0;
    for (const SliderSpec& spec : specs) {
        engine::Slider& slider =
            SettingSlider(cameraPanel, spec.name, y, spec.min, spec.max, camera, spec.apply);
        camera->*spec.binder = slider.object().GetComponentInParent<SliderBinder>();
        parts.cameraSliders.emplace_back(&slider);
        // On a landscape screen: position on the left, rotation on the right.
        ui::Landscape(*slider.object().parent()->GetComponent<engine::RectTransform>(), kTop,
                      {k < 3 ? -480.0f : 480.0f, -260.0f - 190.0f * static_cast<float>(k % 3)});
        y -= 170;
        ++k;
    }
    parts.cameraResetButton =
        &ui::MakeButton(cameraPanel, "ResetButton", "RESET", 56, kBottom, {-170, 300}, {300, 150});
    ui::Landscape(*parts.cameraResetButton, kBottom, {-170, 110});
    parts.cameraBackButton =
        &ui::MakeButton(cameraPanel, "BackButton", "BACK", 56, kBottom, {170, 300}, {300, 150});
    ui::Landscape(*parts.cameraBackButton, kBottom, {170, 110});
}

/// The control panel: the player speed, RESET and BACK.
ControlSettings& BuildControlPanel(Object& canvas, SettingsPanelController& controller,
                                   SettingsScreenObjects& parts) {
    Object& controlPanel = Panel(canvas, "ControlSettingsPanel", "CONTROLS");
    controller.ControlSettingsPanel = &controlPanel;
    auto* control = controlPanel.AddComponent<ControlSettings>();
    engine::Slider& speed = SettingSlider(controlPanel, "PLAYER SPEED", -420, 0, 10, control,
                                          &ControlSettings::OnPlayerSpeedChanged);
    control->PlayerSpeedSliderBinder = speed.object().GetComponentInParent<SliderBinder>();
    ui::Landscape(*speed.object().parent()->GetComponent<engine::RectTransform>(), kTop, {0, -300});
    parts.playerSpeedSlider = &speed;
    parts.controlResetButton =
        &ui::MakeButton(controlPanel, "ResetButton", "RESET", 56, kBottom, {-170, 300}, {300, 150});
    ui::Landscape(*parts.controlResetButton, kBottom, {-170, 110});
    parts.controlBackButton =
        &ui::MakeButton(controlPanel, "BackButton", "BACK", 56, kBottom, {170, 300}, {300, 150});
    ui::Landscape(*parts.controlBackButton, kBottom, {170, 110});
    return *control;
}

/// Every button of the development settings to what it does.
void WireDevelopmentButtons(SettingsPanelController* controller, ControlSettings* control,
                            const SettingsScreenObjects& parts) {
    parts.openButton->onClick.AddWired(controller,
                                       &SettingsPanelController::OnSettingsButtonClicked);
    parts.closeButton->onClick.AddWired(controller,
                                        &SettingsPanelController::OnSettingsButtonClosed);
    parts.cameraButton->onClick.AddWired(controller,
                                         &SettingsPanelController::OnCameraSettingsButtonClicked);
    parts.cameraBackButton->onClick.AddWired(controller,
                                             &SettingsPanelController::OnCameraSettingsPanelClosed);
    parts.cameraResetButton->onClick.AddWired(
        controller, &SettingsPanelController::OnCameraSettingsResetButtonClicked);
    parts.controlButton->onClick.AddWired(controller,
                                          &SettingsPanelController::OnControlSettingsButtonClicked);
    parts.controlBackButton->onClick.AddWired(
        controller, &SettingsPanelController::OnControllSettingsPanelClosed);
    parts.controlResetButton->onClick.AddWired(control, &ControlSettings::OnResetButtonClicked);
    parts.resetProgressButton->onClick.AddWired(controller,
                                                &SettingsPanelController::OnResetGameButtonClicked);
}

}  // namespace

void GameAssembly::BuildSettingsScreen() {
    SettingsScreenObjects& parts = out.settings;
    Object& canvas = ui::Screen(scene, "SettingsCanvas", kSettingsOrder);
    auto* controller = canvas.AddComponent<SettingsPanelController>();
    parts.controller = controller;
    controller->GamePlayCanvas = out.screens->GamePlayCanvas;

    // The development gear: above the haptics switch, clear of the cards
    // and the score bar. A released build hides it (BuildDevelopmentTools).
    parts.openButton =
        &Gear(*out.screens->GamePlayCanvas, "DevelopmentButton", ui::kBottomLeft, {110, 300});
    parts.openButton->accessibleName = "DEVELOPMENT";

    BuildDevelopmentMainPanel(canvas, *controller, parts);
    BuildCameraPanel(canvas, *controller, parts, targetCameraRunningState, freeCamera);
    ControlSettings& control = BuildControlPanel(canvas, *controller, parts);
    WireDevelopmentButtons(controller, &control, parts);
}

void GameAssembly::BuildPlayerSettings() {
    PlayerSettingsObjects& parts = out.playerSettings;
    Object& canvas = ui::Screen(scene, "PlayerSettingsCanvas", kSettingsOrder);
    auto* controller = canvas.AddComponent<PlayerSettingsPanel>();
    parts.controller = controller;

    // The gears, where a thumb reaches: the main menu's bottom right corner
    // (beside PLAY), and above the level restart on the game screen.
    parts.mainMenuButton =
        &Gear(*out.screens->MainMenuCanvas, "SettingsButton", ui::kBottomRight, {-110, 110});
    parts.gameButton =
        &Gear(*out.screens->GamePlayCanvas, "SettingsButton", ui::kBottomRight, {-110, 300});

    // A card over a veil that keeps the pointer from the screen behind.
    Object& panel = ui::Fill(canvas, "PlayerSettingsPanel").object();
    ui::AddImage(panel, kVeil).raycastTarget = true;
    controller->Panel = &panel;
    engine::RectTransform& cardPlace = ui::Place(panel, "Card", kCentre, {0, 0}, {820, 1280});
    ui::Landscape(cardPlace, kCentre, {0, 0}, {820, 1000});
    Object& card = cardPlace.object();
    ui::AddImage(card, kPanel);
    ui::Landscape(ui::Label(card, "Title", "SETTINGS", 72, kTop, {0, -110}, {700, 110}, ui::kGold),
                  kTop, {0, -90});
    parts.soundToggle = &SwitchRow<ToggleButtonAudio>(card, "SOUND", -290);
    // MUSIC keeps its own setting in the preference store, saved as it
    // changes: the save file is not written for it.
    SwitchRow<ToggleButtonMusic>(card, "MUSIC", -450);
    parts.vibrationToggle = &SwitchRow<ToggleButtonVibration>(card, "VIBRATION", -610);
    ToggleButtonReduceMotion::LoadStoredChoice();
    parts.reduceMotionToggle = &SwitchRow<ToggleButtonReduceMotion>(card, "REDUCE MOTION", -770);
    parts.version = &ui::Label(card, "Version", std::string("VERSION ") + QUIZDUEL_VERSION, 40,
                               kBottom, {0, 270}, {700, 60}, kQuiet);
    ui::Landscape(*parts.version, kBottom, {0, 200});
    parts.closeButton =
        &ui::MakeButton(card, "CloseButton", "CLOSE", 64, kBottom, {0, 130}, {560, 150});
    ui::Landscape(*parts.closeButton, kBottom, {0, 90});
    panel.SetActive(false);

    for (const engine::Ref<engine::Button>& gear : {parts.mainMenuButton, parts.gameButton}) {
        gear->accessibleName = "SETTINGS";
        gear->onClick.AddWired(controller, &PlayerSettingsPanel::OnOpenButtonClicked);
    }
    for (const engine::Ref<engine::Button>& toggle : {parts.soundToggle, parts.vibrationToggle})
        toggle->onClick.AddWired(controller, &PlayerSettingsPanel::OnSettingChanged);
    parts.closeButton->onClick.AddWired(controller, &PlayerSettingsPanel::OnCloseButtonClicked);
}

// Builds the frame counter and the console, then lets the level manager settle which development
// objects this build shows. Needs out.levels and the gear made by BuildSettingsScreen.
void GameAssembly::BuildDevelopmentTools() {
    Object& canvas = ui::Screen(scene, "DevelopmentToolsCanvas", kDevelopmentToolsOrder);
    // Top centre, between the level label and the money, above the score bar.
    Object& fps = ui::Place(canvas, "FpsCounter", ui::kTop, {0, -30}, {220, 44}).object();
    engine::Text& fpsText = ui::AddText(fps, "FPS", 28, ui::kYes);
    fps.AddComponent<FpsCounter>()->Label = &fpsText;
    Object& console =
        ui::Place(canvas, "DebugConsole", ui::kBottom, {0, 560}, {1000, 330}).object();
    engine::Text& consoleText = ui::AddText(console, "", 24, {0.85f, 0.9f, 0.85f, 0.85f});
    consoleText.alignment = engine::Text::Alignment::Left;
    console.AddComponent<DebugConsole>()->Label = &consoleText;

    LevelManager& levels = *out.levels;
    levels.FpsCounterGO = &fps;
    levels.DebugConsoleGO = &console;
    // Passes the gear's whole object rather than the button component, so its icon goes with it
    // when it is hidden.
    levels.SettingsButtonGO = &out.settings.openButton->object();
    // Comes last, after the counter, the console and the gear are all assigned, because the build
    // type decides over those three objects.
    levels.ChangeBuildType();
}

// Sets up the quality manager on an object of its own. BuildStage has to run first, as it creates
// the light stored in mainLight.
void GameAssembly::BuildQuality() {
    Object& quality = scene.CreateObject("QualitySettings");
    auto* manager = quality.AddComponent<QualitySettingsGeneral>();
    manager->QualityManagerAvailable = true;
    manager->directionalLight = mainLight;
    // Levels 0 to 3 run from very low to high. The manager gets the addresses of the engine's own
    // settings and not copies, so an edit made through one of these fields changes the engine's
    // level itself.
    manager->VeryLowPipelineSettings = &engine::QualityLevels::PipelineSettings(0);
    manager->LowPipelineSettings = &engine::QualityLevels::PipelineSettings(1);
    manager->MediumPipelineSettings = &engine::QualityLevels::PipelineSettings(2);
    manager->HighPipelineSettings = &engine::QualityLevels::PipelineSettings(3);
    // Placed on the same object as the general manager, and only after that manager's light and
    // four levels have been filled in.
    quality.AddComponent<QualitySettingsAndroid>();
}

}  // namespace scenes
