// The installed app's colours are the main menu's: a phone shows them in
// its install splash and around the page before the game's first frame, so
// any other colour flashes on the way in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

    const auto manifest = nlohmann::json::parse(ReadText(kWebFolder / "manifest.webmanifest"));
    EXPECT_EQ(manifest["theme_color"], navy);
    EXPECT_EQ(manifest["background_color"], navy);
    const std::string page = ReadText(kWebFolder / "index.html");
    EXPECT_NE(page.find("<meta name=\"theme-color\" content=\"" + navy + "\">"), std::string::npos);

    // The icons the browser may pick: 192 and 512, one maskable, as the
    // build draws them (icons.sh writes each of these names).
    std::set<std::string> icons;
    for (const auto& icon : manifest["icons"])
        icons.insert(icon["sizes"].get<std::string>() + " " + icon["purpose"].get<std::string>());
    for (const char* wanted : {"192x192 any", "512x512 any", "512x512 maskable"})
        EXPECT_TRUE(icons.contains(wanted)) << wanted;
    const std::string script = ReadText(kWebFolder / "icons.sh");
    for (const auto& icon : manifest["icons"]) {
        const std::string src = icon["src"];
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
