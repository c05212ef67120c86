// The game on phones, a tablet and a landscape window: the screen the front
// end makes for each drawable size, with the game scene laid out on it after
// a resize. On every screen of the game nothing is cut off (every element
// lies inside the safe area), no two parts of a screen overlap, and the
// opponent's figure stands inside the screen clear of the question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/frontend/screen_viewport.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raycast.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/level_manager.h"
#include "game/quiz/swipe_manager.h"
#include "tests/scenes/scene_fixture.h"

namespace {

using engine::Rect;

struct Part {
    std::string name;  // canvas/element
    Rect rect;
    bool board;  // on the duel board, whose roulette and wheel overlap by design
    engine::Vector2 anchor;
};

/// How far a part sits from the edges its anchor holds it to (the safe
/// area's left or right, bottom or top; from the centre for 0.5).
engine::Vector2 FromAnchor(const Part& p, const Rect& safe) {
    const engine::Vector2 centre = p.rect.center();
    return {centre.x - (safe.x + safe.width * p.anchor.x),
            centre.y - (safe.y + safe.height * p.anchor.y)};
}

bool Overlap(const Rect& a, const Rect& b) {
    // Touching edges and rounding are no overlap.
    constexpr float kSlack = 0.5f;
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

bool Stretched(const engine::RectTransform& rt) {
    return !(rt.anchorMin == rt.anchorMax);
}

/// Where an element is laid out, on the screen: its rectangle around its
/// pivot, without the scale a tween punches it by for a moment.
Rect LayoutRect(const engine::RectTransform& rt) {
    const Rect r = rt.rect();
    const engine::Vector3 pivot = rt.transform().position();
    return {pivot.x + r.x, pivot.y + r.y, r.width, r.height};
}

/// What a label covers of its rectangle: a label's box is roomy, its text
/// is not. An estimate from DejaVu Sans (about 0.62 em a character, lines
/// 1.17 em apart, ink 1 em tall), placed as the painter places it.
Rect InkRect(const engine::RectTransform& rt, const engine::Text& text) {
    const Rect box = LayoutRect(rt);
    const engine::TextMargins& m = text.margins;
    const Rect inner{box.x + m.left, box.y + m.bottom, box.width - m.left - m.right,
                     box.height - m.top - m.bottom};
    const float size = text.fontSize;
    const float oneLine = 0.62f * size * static_cast<float>(text.text.size());
    const float lines = inner.width > 0 ? std::max(1.0f, std::ceil(oneLine / inner.width)) : 1;
    const float width = std::min(oneLine, inner.width);
    const float height = size * (1 + 1.17f * (lines - 1));
    const float x = text.alignment == engine::Text::Alignment::Left ? inner.x
                    : text.alignment == engine::Text::Alignment::Right
                        ? inner.x + inner.width - width
                        : inner.x + (inner.width - width) / 2;
    return {x, inner.y + (inner.height - height) / 2, width, height};
}

/// An element's covered rectangle: the text's for a label, else the layout's.
Rect Covered(const engine::Object& o) {
    const auto* rt = o.GetComponent<engine::RectTransform>();
    const auto* text = o.GetComponent<engine::Text>();
    if (text && !o.GetComponent<engine::Image>()) return InkRect(*rt, *text);
    return LayoutRect(*rt);
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
           std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.width)) + " x " +
           std::to_string(static_cast<int>(r.height));
}

class ScreenFill : public scene_test::GameSceneTest,
                   public testing::WithParamInterface<std::pair<int, int>> {
  protected:
    engine::Screen& screen() { return w.world.screen(); }

    /// Each part's place from its anchor on the layout screen.
    std::map<std::string, engine::Vector2> laidOut;

    /// The parts of the shown screens: each element placed at one anchor
    /// point directly on a shown root canvas, or on a plain container that
    /// covers it (an end screen's content).
    std::vector<Part> ShownParts(bool hiddenToo = false) {
        std::vector<Part> parts;
        for (engine::Canvas* canvas : engine::UI::RootCanvases(w.world)) {
            if (!hiddenToo && !canvas->object().activeInHierarchy()) continue;
            AddParts(canvas->object(), canvas->object().name(), hiddenToo, parts);
        }
        return parts;
    }
    void AddParts(const engine::Object& parent, const std::string& canvas, bool hiddenToo,
                  std::vector<Part>& parts) {
        for (const auto& child : parent.children()) {
            const auto* rt = child->GetComponent<engine::RectTransform>();
            if (!rt || (!hiddenToo && !child->activeSelf())) continue;
            if (Stretched(*rt)) {
                if (!child->GetComponent<engine::Graphic>() && child->name() == "Content")
                    AddParts(*child, canvas, hiddenToo, parts);
                continue;
            }
            if (!child->activeSelf()) continue;
            const Rect r = Covered(*child);
            if (r.width <= 0 || r.height <= 0) continue;
            parts.push_back(
                {canvas + "/" + child->name(), r, canvas == "DuelBoard", rt->anchorMin});
        }
    }

    void ExpectLaidOut(const std::string& step) {
        SCOPED_TRACE(step);
        const engine::Screen& s = screen();
        const Rect safe{static_cast<float>(s.safeLeft), static_cast<float>(s.safeBottom),
                        static_cast<float>(s.width - s.safeLeft - s.safeRight),
                        static_cast<float>(s.height - s.safeTop - s.safeBottom)};
        // Nothing cut off: every drawn element at a point anchor lies inside
        // the safe area (stretched ones, veils and fills, cover it anyway).
        for (engine::Graphic* g : engine::UI::GraphicsInDrawOrder(w.world)) {
            const auto* rt = g->object().GetComponent<engine::RectTransform>();
            if (!rt || Stretched(*rt) || g->color.a <= 0) continue;
            const Rect r = Covered(g->object());
            EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f &&
                        r.x + r.width <= safe.x + safe.width + 0.5f &&
                        r.y + r.height <= safe.y + safe.height + 0.5f)
                << g->object().name() << " at " << Describe(r) << " leaves the safe area "
                << Describe(safe);
        }
        const std::vector<Part> parts = ShownParts();
        // Anchored to the edges: each part as far from its anchor as on the
        // layout screen, so the top bar hugs the top and the buttons the bottom.
        for (const Part& p : parts) {
            if (p.board) continue;
            const auto before = laidOut.find(p.name);
            if (before == laidOut.end()) continue;
            const engine::Vector2 now = FromAnchor(p, safe);
            EXPECT_NEAR(now.x, before->second.x, 1) << p.name;
            EXPECT_NEAR(now.y, before->second.y, 1) << p.name;
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                if (parts[i].board && parts[j].board) continue;
                EXPECT_FALSE(Overlap(parts[i].rect, parts[j].rect))
                    << parts[i].name << " " << Describe(parts[i].rect) << " overlaps "
                    << parts[j].name << " " << Describe(parts[j].rect);
            }
        // The opponent's figure, once drawn, stands on the screen and off the
        // parts of the game screen.
        if (!game.deck->SelectedCharacter()) return;
        const engine::Vector3 at =
            game.camera->WorldToScreenPoint(game.deck->SelectedCharacter()->transform().position());
        EXPECT_TRUE(safe.Contains({at.x, at.y})) << "figure at " << at.x << ", " << at.y;
        for (const Part& p : parts) {
            if (p.board || !p.name.starts_with("GamePlayCanvas/")) continue;
            EXPECT_FALSE(p.rect.Contains({at.x, at.y}))
                << "the figure at " << at.x << ", " << at.y << " is behind " << p.name;
        }
    }
};

TEST_P(ScreenFill, EveryScreenFitsWithNothingCutOrOverlapping) {
    // The player's build: no development overlays on top.
    options.buildType = LevelManager::BuildTypes::RELEASE;
    Start();
    const auto [width, height] = GetParam();
    // Each part as the layout screen of the same orientation places it.
    const engine::Screen target = frontend::ScreenFor(width, height);
    if (target.width > target.height) {
        screen() = {1920, 1080};
        w.Frame();
    }
    const Rect layout{0, 0, static_cast<float>(screen().width),
                      static_cast<float>(screen().height)};
    for (const Part& p : ShownParts(true)) laidOut[p.name] = FromAnchor(p, layout);
    // Opened at the layout size, then resized: the layout follows at once.
    screen() = target;
    w.Frame();
    ExpectLaidOut("main menu");
    Tap(game.playButton);
    ExpectLaidOut("category");
    w.RunFor(2.6);
    ExpectLaidOut("betting");
    Tap(game.betButton);
    ExpectLaidOut("playing");
    w.RunFor(3.5);
    ExpectLaidOut("playing, the tutorial shown");
    GameStateManager::Instance->ChangeState(GameStates::LEVEL_COMPLETE);
    w.Frame();
    ExpectLaidOut("level complete");
    GameStateManager::Instance->ChangeState(GameStates::LEVEL_FAIL);
    w.Frame();
    ExpectLaidOut("level failed");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFill,
                         testing::Values(std::pair{360, 640}, std::pair{390, 844},
                                         std::pair{412, 915}, std::pair{768, 1024},
                                         std::pair{1280, 720}, std::pair{844, 390}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& size) {
                             return std::to_string(size.param.first) + "x" +
                                    std::to_string(size.param.second);
                         });

}  // namespace
