#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "tests/support/fixture_world.h"

namespace {

using engine::Vector2;

class Widgets : public testing::Test {
  protected:
    /// A centred element of `size` with an Image, carrying a T.
    template <class T>
    T& Widget(Vector2 size, Vector2 offset = {0, 0}) {
        auto& o = canvasObject.CreateChild("widget");
        auto* rt = o.AddComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(offset);
        o.AddComponent<engine::Image>();
        return *o.AddComponent<T>();
    }

    testing_support::FixtureWorld w;
    engine::Object& canvasObject = w.world.CreateObject("canvas");
    engine::Canvas& canvas = engine::AddScreenCanvas(canvasObject);
};

TEST_F(Widgets, ButtonClicksOnlyWhenPressAndReleaseAreOverItAndItIsInteractable) {
    const Vector2 on{540, 960}, off{540, 1300};
    struct Case {
        const char* what;
        Vector2 press, via, release;
        bool interactable;
        int clicks;
    } cases[] = {
        {"tap on it", on, on, on, true, 1},
        {"pressed on it, released off", on, off, off, true, 0},
        {"pressed off, released on it", off, on, on, true, 0},
        {"dragged off and back", on, off, on, true, 1},
        {"not interactable", on, on, on, false, 0},
    };
    for (const Case& c : cases) {
        auto& button = Widget<engine::Button>({300, 100});
        int clicks = 0;
        button.onClick.Add([&] { ++clicks; });
        button.interactable = c.interactable;
        w.Press(c.press);
        w.MoveTo(c.via);
        w.MoveTo(c.release);
        w.Release();
        EXPECT_EQ(clicks, c.clicks) << c.what;
        button.object().SetActive(false);  // out of the way of the next case
    }
}

TEST_F(Widgets, SliderClampsRoundsAndReportsOnlyChanges) {
    auto& slider = Widget<engine::Slider>({1000, 40});
    std::vector<float> reported;
    slider.onValueChanged.Add([&](float v) { reported.push_back(v); });
    slider.SetMaxValue(10);
    struct Step {
        bool whole;
        float set;
        float value;
        bool reports;
    } steps[] = {
        {false, 5.5f, 5.5f, true}, {false, 5.5f, 5.5f, false}, {false, 20, 10, true},
        {false, 30, 10, false},    {false, -3, 0, true},       {true, 2.4f, 2, true},
        {true, 2.5f, 2, false},    {true, 3.5f, 4, true},      {true, 2.6f, 3, true},
    };
    for (const Step& s : steps) {
        reported.clear();
        slider.SetWholeNumbers(s.whole);
        slider.SetValue(s.set);
        EXPECT_FLOAT_EQ(slider.value(), s.value) << "set " << s.set;
        EXPECT_EQ(reported.size(), s.reports ? 1u : 0u) << "set " << s.set;
    }
    reported.clear();
    slider.SetMaxValue(1);
    EXPECT_EQ(reported, std::vector<float>{1}) << "a smaller range moves the value";
    slider.SetValueWithoutNotify(0);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(Widgets, PressingAndDraggingAlongTheSliderSetsItsValue) {
    auto& slider = Widget<engine::Slider>({1000, 40});  // x 40 .. 1040
    slider.SetMaxValue(100);
    slider.SetWholeNumbers(true);
    std::vector<float> reported;
    slider.onValueChanged.Add([&](float v) { reported.push_back(v); });
    slider.SetValue(30);

    w.Press({290, 960});
    EXPECT_FLOAT_EQ(slider.value(), 25);
    w.MoveTo({541, 1500});  // off the slider, still dragging it
    EXPECT_FLOAT_EQ(slider.value(), 50);
    w.MoveTo({2000, 960});
    w.Release();
    EXPECT_FLOAT_EQ(slider.value(), 100);
    EXPECT_EQ(reported, (std::vector<float>{30, 25, 50, 100}));

    slider.interactable = false;
    w.Tap({290, 960});
    EXPECT_FLOAT_EQ(slider.value(), 100);
}

TEST_F(Widgets, IntegerInputFieldFiltersAndEndsEditOnAPressElsewhere) {
    auto& field = Widget<engine::InputField>({400, 80});
    field.contentType = engine::InputField::ContentType::IntegerNumber;
    std::vector<std::string> changes, ends;
    field.onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
    field.onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

    w.Tap({540, 960});
    ASSERT_TRUE(field.isFocused());
    field.Type("-1a2");
    field.Type("-");
    field.Backspace();
    field.Type("7");
    EXPECT_EQ(field.text(), "-17");
    EXPECT_EQ(changes, (std::vector<std::string>{"-12", "-1", "-17"}));
    field.SetText("4x5");
    EXPECT_EQ(field.text(), "45");

    w.Tap({540, 960});
    EXPECT_TRUE(ends.empty()) << "a press on the field itself keeps editing";
    w.Tap({100, 100});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"45"});
}

}  // namespace
