// Cached world transforms: after any change anywhere up the chain, the world
// values of every object below must read what the chain of local values
// gives, worked out level by level here from first principles.
#include <gtest/gtest.h>

#include <functional>

#include "engine/loop/world.h"
#include "tests/support/expect_near.h"
#include "tests/support/fixture_world.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::ExpectNear;

Vector3 ReferencePoint(const Transform& t, Vector3 local) {
    const Vector3 inParent = t.localRotation() * Scale(t.localScale(), local) + t.localPosition();
    return t.parent() ? ReferencePoint(*t.parent(), inParent) : inParent;
}
Quaternion ReferenceRotation(const Transform& t) {
    return t.parent() ? ReferenceRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

void ExpectMatchesChain(const Transform& t, const char* change) {
    SCOPED_TRACE(change);
    ExpectNear(t.position(), ReferencePoint(t, {}));
    ExpectNear(t.forward(), ReferenceRotation(t) * Vector3::Forward());
    ExpectNear(t.up(), ReferenceRotation(t) * Vector3::Up());
    const Vector3 p{0.5f, -2, 3};
    ExpectNear(t.TransformPoint(p), ReferencePoint(t, p));
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p);
}

TEST(CachedTransforms, WorldValuesFollowEveryChangeUpTheChain) {
    testing_support::FixtureWorld w;
    engine::Object& root = w.world.CreateObject("root");
    engine::Object& middle = root.CreateChild("middle");
    engine::Object& leaf = middle.CreateChild("leaf");
    engine::Object& other = w.world.CreateObject("other");
    leaf.transform().SetLocalPosition({1, 2, 3});
    other.transform().SetLocalEulerAngles({0, 90, 0});

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"the root moves",
         [&] {
             root.transform().SetLocalPosition({10, 0, -4});
         }},
        {"the root turns",
         [&] {
             root.transform().SetLocalEulerAngles({30, 45, 10});
         }},
        {"the middle scales unevenly",
         [&] {
             middle.transform().SetLocalScale({2, 0.5f, 1});
         }},
        {"the middle is placed in world space",
         [&] {
             middle.transform().SetPosition({-3, 1, 7});
         }},
        {"the middle turns in world space",
         [&] {
             middle.transform().SetRotation(Quaternion::Euler({0, 0, 60}));
         }},
        {"the leaf is placed in world space",
         [&] {
             leaf.transform().SetPosition({4, 4, 4});
             ExpectNear(leaf.transform().position(), {4, 4, 4});
         }},
        {"the middle moves under another parent",
         [&] { middle.transform().SetParent(&other.transform(), false); }},
        {"the moved middle turns about its own axes",
         [&] {
             middle.transform().Rotate({15, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        (void)leaf.transform().position();  // the caches are filled before each change
        c.apply();
        for (engine::Object* o : {&root, &middle, &leaf, &other})
            ExpectMatchesChain(o->transform(), c.change);
    }
}

TEST(CachedTransforms, AZeroScaleFlattensItsAxisBothWays) {
    testing_support::FixtureWorld w;
    engine::Object& parent = w.world.CreateObject("parent");
    engine::Object& child = parent.CreateChild("child");
    parent.transform().SetLocalPosition({1, 1, 1});
    (void)child.transform().position();
    parent.transform().SetLocalScale({1, 0, 1});
    ExpectNear(child.transform().TransformPoint({2, 5, 3}), {3, 1, 4});
    // The flattened axis reads 0, the others come back.
    ExpectNear(child.transform().InverseTransformPoint({3, 9, 4}), {2, 0, 3});
    child.transform().SetPosition({5, 9, 5});
    ExpectNear(child.transform().localPosition(), {4, 0, 4});
}

}  // namespace
