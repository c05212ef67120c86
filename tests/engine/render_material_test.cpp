#include <gtest/gtest.h>

#include <memory>

#include "engine/render/renderer.h"
#include "tests/support/fixture_world.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Vector2;

TEST(Materials, EachRendererChangesOnlyItsOwnCopy) {
    testing_support::FixtureWorld w;
    auto asset = std::make_shared<Material>("card");
    asset->SetTexture(Material::kBaseMap, engine::MakeTexture("Cards/cat", 256, 256));
    auto* a = w.world.CreateObject("a").AddComponent<engine::Renderer>();
    auto* b = w.world.CreateObject("b").AddComponent<engine::Renderer>();
    a->SetSharedMaterial(asset);
    b->SetSharedMaterial(asset);

    Material& own = a->material();
    own.color = Color::Red();
    own.SetTextureOffset(Material::kBaseMap, {0, 0.25f});

    EXPECT_EQ(&a->material(), &own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial().get(), &own) << "the copy takes the slot";
    EXPECT_EQ(asset->color, Color::White());
    EXPECT_EQ(asset->GetTextureOffset(Material::kBaseMap), Vector2(0, 0));
    EXPECT_EQ(b->sharedMaterial(), asset);
    EXPECT_EQ(own.mainTexture(), asset->mainTexture()) << "textures are shared, not copied";

    a->SetSharedMaterial(asset);
    EXPECT_FALSE(a->HasOwnMaterial());
    EXPECT_EQ(a->material().color, Color::White()) << "a fresh copy of the asset";
}

TEST(Materials, SlotsAreIndependentAndEmptySlotsGetADefault) {
    testing_support::FixtureWorld w;
    auto* r = w.world.CreateObject("r").AddComponent<engine::Renderer>();
    auto frame = std::make_shared<Material>("frame");
    r->SetSharedMaterial(1, frame);
    r->material(0).color = Color::Green();
    EXPECT_EQ(r->materialCount(), 2u);
    EXPECT_EQ(r->sharedMaterial(1), frame);
    EXPECT_EQ(r->material(1).color, Color::White());
    EXPECT_EQ(frame->color, Color::White());
    EXPECT_EQ(r->material(1).GetTextureScale("_MainTex"), Vector2(1, 1));
}

}  // namespace
