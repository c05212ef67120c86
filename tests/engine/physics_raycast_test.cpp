#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/physics/physics.h"
#include "tests/support/fixture_world.h"

namespace {

using engine::Physics;
using engine::Vector3;

class Raycasts : public testing::Test {
  protected:
    engine::Object& Box(const char* name, Vector3 at, int layer = 0) {
        auto& o = w.world.CreateObject(name);
        o.transform().SetPosition(at);
        o.layer = layer;
        o.AddComponent<engine::BoxCollider>();
        return o;
    }
    std::optional<engine::RaycastHit> Cast(Vector3 origin, float maxDistance = Physics::kInfinity,
                                           std::uint32_t mask = Physics::kDefaultRaycastLayers) {
        return Physics::Raycast(w.world, {origin, {0, 0, 2}}, maxDistance, mask);
    }
    static std::string Name(const std::optional<engine::RaycastHit>& hit) {
        return hit ? hit->collider->object().name() : "none";
    }

    testing_support::FixtureWorld w;
};

TEST_F(Raycasts, NearestHitWithinDistanceAndLayerMask) {
    Box("behind", {0, 0, -20});
    Box("near", {0, 0, 0});
    Box("far", {0, 0, 5}, 8);
    Box("ignored", {0, 0, -5}, Physics::kIgnoreRaycastLayer);
    struct Case {
        std::uint32_t mask;
        float maxDistance;
        const char* expected;
        float distance;
    } cases[] = {
        {Physics::kDefaultRaycastLayers, Physics::kInfinity, "near", 9.5f},
        {Physics::kAllLayers, Physics::kInfinity, "ignored", 4.5f},
        {1u << 8, Physics::kInfinity, "far", 14.5f},
        {Physics::kDefaultRaycastLayers, 9.5f, "near", 9.5f},
        {Physics::kDefaultRaycastLayers, 9.4f, "none", 0},
        {1u << 3, Physics::kInfinity, "none", 0},
    };
    for (const Case& c : cases) {
        const auto hit = Cast({0, 0, -10}, c.maxDistance, c.mask);
        EXPECT_EQ(Name(hit), c.expected) << "mask " << c.mask << " max " << c.maxDistance;
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.expected;
        }
    }
    const auto hit = Cast({0, 0, -10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->point, Vector3(0, 0, -0.5f));
}

TEST_F(Raycasts, SkipsDisabledInactiveAndColliderTheRayStartsIn) {
    auto& near = Box("near", {0, 0, 0});
    Box("far", {0, 0, 5});
    EXPECT_EQ(Name(Cast({0, 0, 0})), "far") << "starts inside near";

    near.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Name(Cast({0, 0, -10})), "far");
    near.GetComponent<engine::BoxCollider>()->SetEnabled(true);
    near.SetActive(false);
    EXPECT_EQ(Name(Cast({0, 0, -10})), "far");
}

TEST_F(Raycasts, BoxFollowsItsObjectsRotationScaleAndCentre) {
    auto& box = Box("box", {3, 0, 0});
    auto* collider = box.GetComponent<engine::BoxCollider>();
    struct Case {
        Vector3 scale;
        Vector3 euler;
        Vector3 center;
        float rayX;
        float distance;  // < 0: miss
    } cases[] = {
        {{1, 1, 1}, {}, {}, 1.5f, -1},
        {{4, 1, 1}, {}, {}, 1.5f, 9.5f},             // stretched to x 1..5
        {{4, 1, 1}, {0, 90, 0}, {}, 1.5f, -1},       // the long side now runs along z
        {{4, 1, 1}, {0, 90, 0}, {}, 3.0f, 8.0f},     // entered at z = -2
        {{1, 1, 1}, {}, {-1.5f, 0, 0}, 1.5f, 9.5f},  // centre shifted onto the ray
        {{1, 1, 1}, {0, 0, 45}, {}, 3.6f, 9.5f},     // a corner reaches x 3.707
    };
    for (const Case& c : cases) {
        box.transform().SetLocalScale(c.scale);
        box.transform().SetEulerAngles(c.euler);
        collider->center = c.center;
        const auto hit = Cast({c.rayX, 0, -10});
        if (c.distance < 0) {
            EXPECT_FALSE(hit) << "ray x " << c.rayX;
        } else {
            ASSERT_TRUE(hit) << "ray x " << c.rayX;
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << "ray x " << c.rayX;
        }
    }
}

}  // namespace
