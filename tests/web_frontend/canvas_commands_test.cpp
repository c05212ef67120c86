// The draw list the page's painter replays: what is in it, in what order,
// and where, in canvas pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/web/canvas_commands.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/fixture_world.h"

namespace {

using app_web::CanvasCommands;

struct Command {
    int op;
    std::vector<float> args;
};

// Splits the flat list by the command lengths the painter uses.
std::vector<Command> Commands(const std::vector<float>& n) {
    std::vector<Command> out;
    std::size_t i = 0;
    while (i < n.size()) {
        const int op = static_cast<int>(n[i]);
        std::size_t length = 0;
        switch (op) {
            case CanvasCommands::kRect:
                length = 8;
                break;
            case CanvasCommands::kClip:
                length = 4;
                break;
            case CanvasCommands::kQuad:
                length = 17;
                break;
            case CanvasCommands::kFan:
                length = 5 + 2 * static_cast<std::size_t>(n[i + 6]) + 8 + 1;
                break;
            case CanvasCommands::kText:
                length = 15;
                break;
            case CanvasCommands::kScene:
                length = 1;
                break;
            case CanvasCommands::kSceneEnd:
                length = 0;
                break;
            default:
                ADD_FAILURE() << "unknown op " << op;
                return out;
        }
        out.push_back({op, std::vector<float>(n.begin() + static_cast<long>(i) + 1,
                                              n.begin() + static_cast<long>(i + 1 + length))});
        i += 1 + length;
    }
    EXPECT_EQ(i, n.size()) << "the last command runs past the list";
    return out;
}

class CanvasCommandLists : public testing::Test {
  protected:
    testing_support::FixtureWorld w;
    CanvasCommands list;
    // The game's 1080 x 1920 screen in a 700 x 960 canvas: half size, with
    // 80-pixel bars left and right.
    frontend::ScreenViewport viewport = frontend::ScreenViewport::Fit(w.world.screen(), 700, 960);

    engine::Camera& AddCamera() {
        auto& eye = w.world.CreateObject("eye");
        eye.tag = engine::Camera::kMainCameraTag;
        auto* camera = eye.AddComponent<engine::Camera>();
        camera->backgroundColor = {0.25f, 0.5f, 0.75f, 1};
        return *camera;
    }
};

TEST_F(CanvasCommandLists, BackgroundThenRenderersFarToNearThenTheUIInCanvasPixels) {
    AddCamera();
    for (float z : {5.0f, 10.0f}) {  // the near one first: the list must reorder
        auto& card = w.world.CreateObject(z < 6 ? "near" : "far");
        card.transform().SetPosition({0, 0, z});
        auto* r = card.AddComponent<engine::Renderer>();
        r->material().color = z < 6 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1};
    }
    auto& canvasObject = w.world.CreateObject("canvas");
    engine::AddScreenCanvas(canvasObject);
    auto& box = canvasObject.CreateChild("box");
    box.AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};
    auto* image = box.AddComponent<engine::Image>();
    image->sprite = engine::MakeTexture("emoji:🦊", 128, 128);
    auto& label = canvasObject.CreateChild("label");
    label.AddComponent<engine::RectTransform>()->sizeDelta = {400, 80};
    label.AddComponent<engine::Text>()->text = "Place your bet";
    w.Frame();

    list.Build(w.world, viewport);
    auto c = Commands(list.numbers());
    ASSERT_EQ(c.size(), 9u);
    const int ops[] = {CanvasCommands::kScene, CanvasCommands::kRect, CanvasCommands::kClip,
                       CanvasCommands::kQuad,  CanvasCommands::kQuad, CanvasCommands::kSceneEnd,
                       CanvasCommands::kClip,  CanvasCommands::kQuad, CanvasCommands::kText};
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].op, ops[i]) << "command " << i;
    // At full render scale; the UI clipped to the screen area again.
    EXPECT_EQ(c[0].args, (std::vector<float>{1}));
    EXPECT_EQ(c[6].args, (std::vector<float>{80, 0, 540, 960}));
    c.erase(c.begin() + 5, c.begin() + 7);
    c.erase(c.begin());

    // The whole canvas in the camera's colour (the sides past the screen
    // too), and everything clipped to the screen area.
    EXPECT_EQ(c[0].args, (std::vector<float>{0, 0, 700, 960, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(c[1].args, (std::vector<float>{80, 0, 540, 960}));
    // Far (green) before near (red); no texture.
    EXPECT_EQ(c[2].args[0], -1);
    EXPECT_EQ(c[2].args[2], 1) << "green first";
    EXPECT_EQ(c[3].args[1], 1) << "red last";
    // The image: centred, 200 x 100 screen pixels -> 100 x 50 canvas pixels,
    // corners lower left, upper left, upper right, lower right (y down).
    const std::vector<float> corners(c[4].args.begin() + 5, c[4].args.begin() + 13);
    EXPECT_EQ(corners, (std::vector<float>{300, 505, 300, 455, 400, 455, 400, 505}));
    EXPECT_EQ(list.textureName(static_cast<int>(c[4].args[0])), "emoji:🦊");
    // The label: its text, and its size at the canvas's scale.
    EXPECT_EQ(list.text(static_cast<int>(c[5].args[0])), "Place your bet");
    EXPECT_FLOAT_EQ(c[5].args[5], 36 * 0.5f);
}

// Below full render scale only the 3D scene is drawn smaller (on a canvas of
// the page's size times the scale): the UI keeps the page's full size.
TEST_F(CanvasCommandLists, TheRenderScaleShrinksTheSceneOnly) {
    AddCamera();
    auto& card = w.world.CreateObject("card");
    card.transform().SetPosition({0, 0, 5});
    card.AddComponent<engine::Renderer>()->material().color = {1, 0, 0, 1};
    auto& canvasObject = w.world.CreateObject("canvas");
    engine::AddScreenCanvas(canvasObject);
    auto& label = canvasObject.CreateChild("label");
    label.AddComponent<engine::RectTransform>()->sizeDelta = {400, 80};
    label.AddComponent<engine::Text>()->text = "Place your bet";
    w.Frame();

    list.Build(w.world, viewport);
    const auto full = Commands(list.numbers());
    list.Build(w.world, viewport, 0.5f);
    const auto half = Commands(list.numbers());
    ASSERT_EQ(full.size(), half.size());
    EXPECT_EQ(half[0].args, (std::vector<float>{0.5f}));
    // The backdrop, the clip and the card's corners at half the canvas pixels.
    EXPECT_EQ(half[1].args[2], full[1].args[2] * 0.5f);
    EXPECT_EQ(half[2].args, (std::vector<float>{40, 0, 270, 480}));
    ASSERT_EQ(half[3].op, CanvasCommands::kQuad);
    for (std::size_t k = 5; k < 13; ++k) EXPECT_FLOAT_EQ(half[3].args[k], full[3].args[k] * 0.5f);
    // The UI as at full scale.
    ASSERT_EQ(half[4].op, CanvasCommands::kSceneEnd);
    for (std::size_t i = 4; i < half.size(); ++i) EXPECT_EQ(half[i].args, full[i].args) << i;
}

TEST_F(CanvasCommandLists, SayWhetherTheyDifferFromTheLastOne) {
    auto& canvasObject = w.world.CreateObject("canvas");
    engine::AddScreenCanvas(canvasObject);
    auto& labelObject = canvasObject.CreateChild("label");
    auto* rect = labelObject.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {400, 80};
    auto* label = labelObject.AddComponent<engine::Text>();
    label->text = "100";
    w.Frame();
    EXPECT_TRUE(list.Build(w.world, viewport)) << "the first list";

    struct Step {
        const char* what;
        std::function<void()> change;
        bool differs;
    };
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"a label's text, same length", [&] { label->text = "120"; }, true},
        {"nothing again", [] {}, false},
        {"a move",
         [&] {
             rect->SetAnchoredPosition({10, 0});
         },
         true},
        {"a colour", [&] { label->color.a = 0.5f; }, true},
    };
    for (const Step& s : steps) {
        s.change();
        w.Frame();
        EXPECT_EQ(list.Build(w.world, viewport), s.differs) << s.what;
    }
}

TEST_F(CanvasCommandLists, FilledImagesAreCutByTheirFill) {
    auto& canvasObject = w.world.CreateObject("canvas");
    engine::AddScreenCanvas(canvasObject);
    auto& bar = canvasObject.CreateChild("bar");
    bar.AddComponent<engine::RectTransform>()->sizeDelta = {400, 400};
    auto* image = bar.AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;

    struct Case {
        engine::Image::FillMethod method;
        float fill;
        int op;
        std::vector<float> corners;  // Quad only
    };
    using M = engine::Image::FillMethod;
    const Case cases[] = {
        {M::Horizontal, 0.25f, CanvasCommands::kQuad, {250, 580, 250, 380, 300, 380, 300, 580}},
        {M::Vertical, 0.5f, CanvasCommands::kQuad, {250, 580, 250, 480, 450, 480, 450, 580}},
        {M::Radial360, 0.5f, CanvasCommands::kFan, {}},
        {M::Horizontal, 0.0f, 0, {}},
    };
    for (const Case& k : cases) {
        image->fillMethod = k.method;
        image->fillAmount = k.fill;
        w.Frame();
        list.Build(w.world, viewport);
        const auto c = Commands(list.numbers());
        // Scene, backdrop, clip, scene end and the UI's clip come first.
        ASSERT_GE(c.size(), 5u);
        if (k.op == 0) {
            EXPECT_EQ(c.size(), 5u) << "nothing filled, nothing drawn";
            continue;
        }
        ASSERT_EQ(c.size(), 6u);
        EXPECT_EQ(c[5].op, k.op);
        if (k.op == CanvasCommands::kQuad)
            EXPECT_EQ(std::vector<float>(c[5].args.begin() + 5, c[5].args.begin() + 13), k.corners);
        else  // half a turn: the centre and the spokes from straight down round to straight up
            EXPECT_EQ(c[5].args[5], 2 + 32);
    }
}

}  // namespace
