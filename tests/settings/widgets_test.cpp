#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/persistence/global_variables.h"
#include "game/settings/setting_toggle_buttons.h"
#include "game/settings/slider_binder.h"
#include "tests/support/fixture_world.h"

namespace {

// A slider widget as the scene assembles it: the binder on the root, the
// slider on a child, the slider's change event wired to ValueChange.
struct SliderWidget {
    explicit SliderWidget(engine::World& world) {
        auto& root = world.CreateObject("widget");
        binder = root.AddComponent<SliderBinder>();
        slider = root.CreateChild("slider").AddComponent<engine::Slider>();
        binder->nameText = root.CreateChild("name").AddComponent<engine::Text>();
        binder->valueText = root.CreateChild("value").AddComponent<engine::Text>();
        slider->SetMaxValue(100);
        slider->onValueChanged.AddWired(binder, &SliderBinder::ValueChange);
    }
    const std::string& label() const { return binder->valueText->text; }

    SliderBinder* binder;
    engine::Slider* slider;
};

TEST(SliderBinderTest, ValueChangeWritesTheTwoByTwoFormAndCallsNothingWithoutInit) {
    testing_support::FixtureWorld w;
    SliderWidget widget(w.world);
    widget.binder->ValueChange(7);
    EXPECT_EQ(widget.label(), "07.00");
    widget.binder->ValueChange(-1.5f);
    EXPECT_EQ(widget.label(), "-01.50");
}

TEST(SliderBinderTest, InitShowsOneDecimalUntilTheSliderReallyChanges) {
    struct Case {
        float current, init;
        const char* label;
        int calls;
    };
    // Same value: the slider raises nothing and the "F1" text stays.
    const Case cases[] = {{3.5f, 3.5f, "3.5", 0}, {2.0f, 3.5f, "03.50", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.init);
        testing_support::FixtureWorld w;
        SliderWidget widget(w.world);
        widget.slider->SetValueWithoutNotify(c.current);  // inside the new range
        std::vector<float> received;
        widget.binder->Init("Speed", c.init, {1, 10}, [&](float v) { received.push_back(v); });
        EXPECT_EQ(widget.binder->nameText->text, "Speed");
        EXPECT_EQ(widget.label(), c.label);
        EXPECT_EQ(widget.slider->minValue(), 1);
        EXPECT_EQ(widget.slider->maxValue(), 10);
        EXPECT_EQ(static_cast<int>(received.size()), c.calls);
    }
}

TEST(SliderBinderTest, UpdateGivenValueSetsSliderLabelAndCallback) {
    testing_support::FixtureWorld w;
    SliderWidget widget(w.world);
    std::vector<float> received;
    widget.binder->Init("Bet", 10, {0, 100}, [&](float v) { received.push_back(v); });
    received.clear();
    widget.binder->UpdateGivenValue(3.5f);
    EXPECT_EQ(widget.slider->value(), 3.5f);
    EXPECT_EQ(widget.label(), "03.50");
    // Once through the wiring (the value changed), once from the call itself.
    EXPECT_EQ(received, (std::vector<float>{3.5f, 3.5f}));
}

TEST(SliderBinderTest, UpdateGivenValueFindsTheSliderWithoutInit) {
    testing_support::FixtureWorld w;
    SliderWidget widget(w.world);
    widget.binder->UpdateGivenValue(42);
    EXPECT_EQ(widget.slider->value(), 42);
    EXPECT_EQ(widget.binder->FindSlider(), widget.slider);
    EXPECT_EQ(widget.label(), "42.00");
}

class ToggleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GlobalVariables::GameData =
            std::make_shared<GameData>(0.f, 0.f, Vector3DataType{}, Vector3DataType{}, 0.f,
                                       Vector3DataType{}, Vector3DataType{}, 0.f, 0.f);
    }
    void TearDown() override { GlobalVariables::GameData.reset(); }

    // A switch on an inactive object, so the test can set the stored value
    // before the panel "opens".
    template <class T>
    T* MakeSwitch(engine::Object& object) {
        object.SetActive(false);
        auto* toggle = object.AddComponent<T>();
        toggle->OnColor = engine::Color(0, 1, 0, 1);
        toggle->OffColor = engine::Color(1, 0, 0, 1);
        toggle->image = object.CreateChild("image").AddComponent<engine::Image>();
        toggle->_text = object.CreateChild("label").AddComponent<engine::Text>();
        return toggle;
    }

    SettingsData& settings() { return GlobalVariables::GameData->Settings; }
    testing_support::FixtureWorld w;
};

TEST_F(ToggleTest, OpeningShowsTheStoredSettingAndClicksFlipIt) {
    auto& object = w.world.CreateObject("vibration");
    auto* toggle = MakeSwitch<ToggleButtonVibration>(object);
    settings().Vibration = false;
    object.SetActive(true);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(toggle->image->color, toggle->OffColor);
    EXPECT_EQ(toggle->_text->text, "OFF");
    EXPECT_FALSE(settings().Vibration);

    toggle->Toggle();
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(settings().Vibration);
    EXPECT_EQ(toggle->_text->text, "ON");
    EXPECT_EQ(toggle->image->color, toggle->OnColor);

    toggle->Toggle();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(settings().Vibration);
    EXPECT_EQ(toggle->_text->text, "OFF");
}

TEST_F(ToggleTest, ReopeningPicksUpAChangeMadeElsewhere) {
    auto& object = w.world.CreateObject("sound");
    auto* toggle = MakeSwitch<ToggleButtonAudio>(object);
    object.SetActive(true);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(toggle->_text->text, "ON");

    object.SetActive(false);
    settings().Sounds = false;
    object.SetActive(true);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(toggle->_text->text, "OFF");
    EXPECT_FALSE(settings().Sounds);
    EXPECT_TRUE(settings().Vibration);  // the sound switch touches only its own setting
}

}  // namespace
