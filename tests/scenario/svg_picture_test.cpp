// Trace pictures as SVG drawings of the draw list: what a page of them holds,
// once, and what each picture draws.
#include "app/picture/svg_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/scenario/trace.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/fixture_world.h"
#include "tests/support/temp_folder.h"

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A screen canvas of the fixture's 1080 x 1920 screen, drawn 1080 x 1920.
class SvgPictureTest : public testing::Test {
  protected:
    SvgPictureTest() {
        std::filesystem::create_directories(content.path() / "pictures");
        // The fox's picture file; the octopus has none.
        content.Write("pictures/1f98a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">fox</svg>");
        engine::AddScreenCanvas(canvas);
    }

    engine::Image& AddImage(const std::string& texture, engine::Vector2 at) {
        auto& o = canvas.CreateChild("image");
        auto* rect = o.AddComponent<engine::RectTransform>();
        rect->sizeDelta = {200, 100};
        rect->SetAnchoredPosition(at);
        auto* image = o.AddComponent<engine::Image>();
        if (!texture.empty()) image->sprite = engine::MakeTexture(texture, 128, 128);
        return *image;
    }

    testing_support::TempFolder content;
    testing_support::FixtureWorld w;
    engine::Object& canvas = w.world.CreateObject("canvas");
    std::shared_ptr<picture::SvgPictures> pictures =
        std::make_shared<picture::SvgPictures>(content.path().string(), "", 1080, 1920);
};

// Two pictures of one page share its definitions: each texture is embedded
// once (a missing picture file as the emoji in text, a missing image file
// as a placeholder), a tint is defined once, and a label's text is escaped.
TEST_F(SvgPictureTest, APageEmbedsEachTextureOnceForAllItsPictures) {
    engine::Image& fox = AddImage("emoji:🦊", {0, 0});
    AddImage("emoji:🐙", {0, 300}).color = {1, 0, 0, 0.5f};
    AddImage("emoji:🦊", {0, -300}).color = {1, 0, 0, 0.5f};
    AddImage("nowhere.png", {0, 600}).color = {1, 1, 1, 0.25f};
    auto& labelObject = canvas.CreateChild("label");
    labelObject.AddComponent<engine::RectTransform>()->sizeDelta = {400, 80};
    labelObject.AddComponent<engine::Text>()->text = "Tom & \"Jerry\" <b>";
    w.Frame();

    scenario::Trace trace;
    const std::optional<picture::VectorPicture> first = pictures->Draw(w.world);
    ASSERT_TRUE(first);
    EXPECT_EQ(pictures->Draw(w.world), first) << "the same frame, the same picture";
    const auto add = [&trace, this](int line, const picture::VectorPicture& p) {
        scenario::TraceEntry e;
        e.line = line;
        e.before = e.after = trace.Keep(p, pictures);
        trace.Add(e);
    };
    add(1, *first);
    fox.rectTransform()->SetAnchoredPosition({50, 0});
    w.Frame();
    const std::optional<picture::VectorPicture> second = pictures->Draw(w.world);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    add(2, *second);
    const std::string html = trace.Html("x.scenario", "passed", true);

    EXPECT_EQ(Count(html, "<svg class=\"frame\""), 2u);
    EXPECT_EQ(Count(html, "<svg class=\"qdefs\""), 1u);
    EXPECT_EQ(Count(html, "id=\"qt"), 3u) << "the fox, the octopus, the missing file";
    EXPECT_EQ(Count(html, "href=\"#qt0\""), 4u) << "two foxes a picture";
    EXPECT_EQ(Count(html, picture::Base64("<svg xmlns=\"http://www.w3.org/2000/svg\">fox</svg>")),
              1u);
    EXPECT_EQ(Count(html, ">🐙</text>"), 1u) << "no picture file: the emoji as text";
    EXPECT_NE(html.find("<g id=\"qt2\"><rect width=\"1\" height=\"1\""), std::string::npos)
        << "an unreadable image file: a placeholder";
    // Half-transparent red: one filter, used by two images in each picture;
    // only the alpha below one: an opacity.
    EXPECT_EQ(Count(html, "<filter id="), 1u);
    EXPECT_NE(html.find("values=\"1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0.502 0\""),
              std::string::npos);
    EXPECT_EQ(Count(html, "filter=\"url(#qf0)\""), 4u);
    EXPECT_EQ(Count(html, "opacity=\"0.25\""), 2u);
    EXPECT_EQ(Count(html, "Tom &amp; &quot;Jerry&quot; &lt;b&gt;"), 2u);
    EXPECT_EQ(Count(html, "<b>"), 0u);
    // Without a font file the labels fall back to the browser's fonts.
    EXPECT_EQ(Count(html, "@font-face"), 0u);
    EXPECT_EQ(Count(html, ".ql div{"), 1u);
}

// A filled image shows the part its fill leaves: the textured one through
// the texture's whole transform clipped to that part, the untextured one as
// that part's polygon; a radial fill as its fan.
TEST_F(SvgPictureTest, AFilledImageIsClippedToItsFill) {
    engine::Image& textured = AddImage("emoji:🦊", {0, 0});
    textured.type = engine::Image::Type::Filled;
    textured.fillAmount = 0.5f;
    engine::Image& plain = AddImage("", {0, 300});
    plain.type = engine::Image::Type::Filled;
    plain.fillMethod = engine::Image::FillMethod::Vertical;
    plain.fillAmount = 0.25f;
    engine::Image& radial = AddImage("", {0, -300});
    radial.type = engine::Image::Type::Filled;
    radial.fillMethod = engine::Image::FillMethod::Radial360;
    radial.fillAmount = 0.25f;
    w.Frame();

    const std::string body = pictures->Draw(w.world)->body;
    std::string definitions;
    pictures->AppendPageDefinitions(definitions);
    // Centred 200 x 100: x 440 to 640, y 910 to 1010 (y down); the left half.
    EXPECT_NE(definitions.find("<polygon points=\"440,1010 440,910 540,910 540,1010\"/>"),
              std::string::npos)
        << definitions;
    EXPECT_NE(body.find("<use href=\"#qt0\" transform=\"matrix(200 0 0 100 440 910)\"/>"),
              std::string::npos)
        << body;
    // 300 up: the bottom quarter.
    EXPECT_NE(body.find("<polygon points=\"440,710 440,685 640,685 640,710\" fill=\"#ffffff\"/>"),
              std::string::npos)
        << body;
    // 300 down: a quarter turn clockwise from straight down, the centre first.
    EXPECT_NE(body.find("<polygon points=\"540,1260 540,1310 "), std::string::npos) << body;
    EXPECT_NE(body.find(" 440,1260\" fill=\"#ffffff\"/>"), std::string::npos) << body;
}

// A card seen square on is one transform of its texture; turned away from
// the camera, whose perspective bends it, it is drawn cell by cell of its
// grid, each cell as two triangles, each its own transform clipped to it.
TEST_F(SvgPictureTest, ACardSeenAtASlantIsDrawnCellByCell) {
    auto& eye = w.world.CreateObject("eye");
    eye.tag = engine::Camera::kMainCameraTag;
    eye.AddComponent<engine::Camera>();
    auto& card = w.world.CreateObject("card");
    card.transform().SetPosition({0, 0, 5});
    card.transform().SetLocalScale({3, 3, 1});
    auto* renderer = card.AddComponent<engine::Renderer>();
    renderer->material().SetTexture(engine::Material::kBaseMap,
                                    engine::MakeTexture("emoji:🦊", 128, 128));
    const auto uses = [&] {
        w.Frame();
        const std::string body = pictures->Draw(w.world)->body;
        return std::pair(Count(body, "<use href=\"#qt0\""), Count(body, "<g clip-path="));
    };
    using Uses = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(uses(), Uses(1, 1));
    card.transform().SetLocalEulerAngles({0, 60, 0});
    constexpr std::size_t kTriangles =
        2 * frontend::DrawList::kFaceGrid * frontend::DrawList::kFaceGrid;
    EXPECT_EQ(uses(), Uses(kTriangles, kTriangles));
}

}  // namespace
