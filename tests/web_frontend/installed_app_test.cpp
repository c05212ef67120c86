// The installed app's colours are the main menu's: a phone shows them in
// its install splash and around the page before the game's first frame, so
// any other colour flashes on the way in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/json.h"
#include "engine/render/camera.h"
#include "scenes/game_scene.h"
#include "tests/support/fixture_world.h"

namespace {

namespace fs = std::filesystem;

const fs::path kWebFolder = fs::path(__FILE__).parent_path() / ".." / ".." / "app" / "web";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "#rrggbb" as the page's painter writes a colour (each channel rounded).
std::string Css(engine::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

TEST(InstalledApp, ThemeAndBackgroundAreTheMenusColourAndEveryIconIsNamed) {
    testing_support::FixtureWorld w;
    scenes::BuildBootScene(w.world.DefaultScene(), {});
    const engine::Camera* camera = w.world.FindComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const std::string navy = Css(camera->backgroundColor);

    engine::json::Document manifest;
    ASSERT_EQ(engine::json::Parse(ReadText(kWebFolder / "manifest.webmanifest"), manifest), "");
    const auto text = [](const engine::json::Value& object, const char* key) {
        const engine::json::Value* v = engine::json::Find(object, key);
        return v ? std::string(engine::json::Text(*v)) : std::string("(none)");
    };
    EXPECT_EQ(text(manifest, "theme_color"), navy);
    EXPECT_EQ(text(manifest, "background_color"), navy);
    const std::string page = ReadText(kWebFolder / "index.html");
    EXPECT_NE(page.find("<meta name=\"theme-color\" content=\"" + navy + "\">"), std::string::npos);

    // The icons the browser may pick: 192 and 512, one maskable, as the
    // build draws them (icons.sh writes each of these names).
    const engine::json::Value* iconList = engine::json::Find(manifest, "icons");
    ASSERT_TRUE(iconList && iconList->IsArray());
    std::set<std::string> icons;
    for (const auto& icon : iconList->GetArray())
        icons.insert(text(icon, "sizes") + " " + text(icon, "purpose"));
    for (const char* wanted : {"192x192 any", "512x512 any", "512x512 maskable"})
        EXPECT_TRUE(icons.contains(wanted)) << wanted;
    const std::string script = ReadText(kWebFolder / "icons.sh");
    for (const auto& icon : iconList->GetArray()) {
        const std::string src = text(icon, "src");
        if (src.ends_with(".png")) {
            EXPECT_NE(script.find(src), std::string::npos) << src;
        }
    }
    // The tab's icon and the Apple touch icon are in the page from the start.
    EXPECT_TRUE(
        std::regex_search(page, std::regex(R"(<link rel="icon"[^>]* href="icon-192\.png">)")));
    EXPECT_NE(page.find("<link rel=\"apple-touch-icon\" href=\"apple-touch-icon.png\">"),
              std::string::npos);
}

}  // namespace
