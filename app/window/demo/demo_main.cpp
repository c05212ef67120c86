// A small scene that exercises what the window draws: a camera, cards with
// emoji pictures, a lit cube, and a canvas with panels, a filled bar, a
// radial fill, a button, wrapped text and a missing picture. Used to look at
// the painter, and with --screenshot to check it without a screen.
#include <CLI/CLI.hpp>
#include <string>

#include "app/window/run_window.h"
#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using engine::Color;
using engine::Object;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Slot 0 is the frame, 1 the face and 2 the picture, so the colour and texture lines must keep
// these indices. Each call makes its own three materials, so colouring one card leaves the others
// alone.
void AddCard(engine::World& world, const std::string& picture, Vector3 at, Vector3 euler) {
    Object& card = world.CreateObject("Card " + picture);
    card.transform().SetPosition(at);
    card.transform().SetEulerAngles(euler);
    card.transform().SetLocalScale({2.4f, 3.0f, 1});
    auto* r = card.AddComponent<engine::Renderer>();
    r->mesh = "Card";
    r->SetSharedMaterial(0, std::make_shared<engine::Material>("Frame"));
    r->SetSharedMaterial(1, std::make_shared<engine::Material>("Face"));
    r->SetSharedMaterial(2, std::make_shared<engine::Material>("Picture"));
    r->material(0).color = Color::Black();
    r->material(1).color = {0.96f, 0.94f, 0.88f, 1};
    // The name is "emoji:" plus the character's UTF-8 bytes, so `picture` has to be the character
    // itself, not a file path.
    r->material(2).SetTexture(engine::Material::kBaseMap,
                              engine::MakeTexture("emoji:" + picture, 136, 128));
}

// Places every canvas element, directly or through AddImage and AddText. Anchors are fractions of
// the parent, and size adds to the span between them: {0, 1} to {1, 1} with size {0, 300} gives
// the parent's full width and a height of 300. With equal anchors, size is the whole size.
RectTransform& AddRect(Object& parent, const std::string& name, Vector2 anchorMin,
                       Vector2 anchorMax, Vector2 size, Vector2 position) {
    Object& o = parent.CreateChild(name);
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return *rt;
}

engine::Image& AddImage(Object& parent, const std::string& name, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 size, Vector2 position, Color color) {
    RectTransform& rt = AddRect(parent, name, anchorMin, anchorMax, size, position);
    auto* image = rt.object().AddComponent<engine::Image>();
    image->color = color;
    return *image;
}

engine::Text& AddText(Object& parent, const std::string& name, const std::string& text,
                      float fontSize, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                      Vector2 position) {
    RectTransform& rt = AddRect(parent, name, anchorMin, anchorMax, size, position);
    auto* label = rt.object().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    return *label;
}

void BuildScene(engine::World& world) {
    // Has to be a named local: it lives until the function returns and so spans the whole scene,
    // while an unnamed temporary would end on this line.
    engine::World::Build build(world);

    Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = engine::Camera::kMainCameraTag;
    cameraObject.transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    camera->backgroundColor = {0.16f, 0.22f, 0.36f, 1};

    Object& lightObject = world.CreateObject("Light");
    lightObject.transform().SetEulerAngles({50, -30, 0});
    lightObject.AddComponent<engine::Light>();

    AddCard(world, "\xF0\x9F\x90\xB1", {-1.5f, 0.6f, 0}, {0, 0, 4});      // cat
    AddCard(world, "\xF0\x9F\x8D\x95", {1.5f, 0.4f, 0.5f}, {0, 25, -6});  // pizza

    Object& cube = world.CreateObject("Cube");
    cube.transform().SetPosition({0, -3.2f, 0});
    cube.transform().SetEulerAngles({-25, 35, 0});
    auto* cubeRenderer = cube.AddComponent<engine::Renderer>();
    cubeRenderer->mesh = "Cube";
    cubeRenderer->material().color = {0.9f, 0.35f, 0.3f, 1};

    Object& canvasObject = world.CreateObject("Canvas");
    // Parent of all the elements below. Those that overlap are created back to front: the panel
    // before the title and bars, and Bar Back before Bar Fill.
    engine::AddScreenCanvas(canvasObject);

    // A top panel with a title and a score bar filled to 0.6.
    AddImage(canvasObject, "Top Panel", {0, 1}, {1, 1}, {0, 300}, {0, -150},
             {0.05f, 0.05f, 0.1f, 0.75f});
    // Centred 90 below the top edge and 120 high, the title covers 30 to 150. The bar, centred at
    // 220 and 50 high, covers 195 to 245, so both fit in the 300 of the panel without touching.
    engine::Text& title =
        AddText(canvasObject, "Title", "Swipe Quiz Duel", 72, {0, 1}, {1, 1}, {0, 120}, {0, -90});
    title.color = {1, 0.85f, 0.3f, 1};
    AddImage(canvasObject, "Bar Back", {0.5f, 1}, {0.5f, 1}, {800, 50}, {0, -220},
             {0.3f, 0.3f, 0.35f, 1});
    // Uses the same rect as Bar Back, so the unfilled 0.4 shows the back; move or resize the two
    // together.
    engine::Image& fill = AddImage(canvasObject, "Bar Fill", {0.5f, 1}, {0.5f, 1}, {800, 50},
                                   {0, -220}, {0.3f, 0.85f, 0.4f, 1});
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0.6f;

    // A round timer, filled a third of the way clockwise from the bottom.
    engine::Image& timer = AddImage(canvasObject, "Timer", {1, 1}, {1, 1}, {140, 140}, {-110, -420},
                                    {0.95f, 0.6f, 0.2f, 1});
    timer.type = engine::Image::Type::Filled;
    timer.fillMethod = engine::Image::FillMethod::Radial360;
    // 0.35 of a full turn is 126 degrees.
    timer.fillAmount = 0.35f;

    // A missing picture shows the placeholder.
    engine::Image& missing =
        AddImage(canvasObject, "Missing", {0, 1}, {0, 1}, {140, 140}, {110, -420}, Color::White());
    // This path must stay absent from the content folder, or the placeholder is no longer
    // exercised.
    missing.sprite = engine::MakeTexture("pictures/does_not_exist.png", 64, 64);

    // A tilted sticker with a label on it.
    engine::Image& sticker = AddImage(canvasObject, "Sticker", {0, 0}, {0, 0}, {300, 110},
                                      {220, 520}, {0.55f, 0.3f, 0.85f, 1});
    // The label has no rotation of its own; as a child of the sticker it tilts along with it.
    sticker.transform().SetLocalEulerAngles({0, 0, 15});
    AddText(sticker.object(), "Sticker Label", "NEW!", 56, {0, 0}, {1, 1}, {0, 0}, {0, 0});

    // A wrapped, left-aligned paragraph with margins.
    engine::Text& paragraph = AddText(canvasObject, "Question",
                                      "Drag each card to the right for yes and to the left for no.",
                                      48, {0, 0}, {1, 0}, {0, 200}, {0, 330});
    // The rect is as wide as the canvas, so the wrapping follows the canvas width less the
    // margins. It covers 230 to 430 above the bottom edge, clear of the button, which ends at 130
    // + 75 = 205.
    paragraph.alignment = engine::Text::Alignment::Left;
    paragraph.margins = {60, 10, 60, 10};

    // A button with its label.
    engine::Image& buttonImage = AddImage(canvasObject, "Play Button", {0.5f, 0}, {0.5f, 0},
                                          {520, 150}, {0, 130}, {0.98f, 0.55f, 0.15f, 1});
    auto* button = buttonImage.object().AddComponent<engine::Button>();
    // Captures nothing, so the handler can run long after this function's local references are
    // gone.
    button->onClick.Add([] { engine::Log::Info("Play clicked"); });
    engine::Text& label =
        AddText(buttonImage.object(), "Label", "PLAY", 64, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The label is stretched over the whole button; taking it out of hit testing leaves presses to
    // the button's own image.
    label.raycastTarget = false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Window front end demo scene"};
    app_window::WindowOptions options;
    options.title = "Window demo";
    cli.add_option("--height", options.windowHeight, "Window height in points");
    cli.add_option("--frames", options.maxFrames, "Stop after this many frames (0: never)");
    cli.add_option("--screenshot", options.screenshotPath, "Save a frame to this file");
    // Frames count from 1, and values below 1 act as 1. The number matters only with --screenshot,
    // and a smaller non-zero --frames ends the run first: --frames 5 --after 10 saves nothing.
    cli.add_option("--after", options.screenshotAfterFrames, "Frame to save");
    cli.add_option("--content-root", options.contentRoot, "Folder of picture files");
    // Returns from main on --help or a bad argument, before any world or window exists. Options
    // not given keep the defaults set in WindowOptions.
    CLI11_PARSE(cli, argc, argv);

    engine::World world;
    BuildScene(world);
    return app_window::RunWindow(world, options);
}
