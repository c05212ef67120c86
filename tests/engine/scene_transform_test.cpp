// Cached world transforms: after any change anywhere up the chain, the world
// values of every object below must read what the chain of local values
// gives, worked out level by level here from first principles.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/loop/world.h"
#include "tests/support/expect_near.h"
#include "tests/support/fixture_world.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::ExpectNear;

// Carries a point up one level, scaling, then turning, then moving it, and hands the result to the
// parent until an object has none. Only local values are read, so a stale world cache cannot leak
// into the expected value.
Vector3 ReferencePoint(const Transform& t, Vector3 local) {
    const Vector3 inParent = t.localRotation() * Scale(t.localScale(), local) + t.localPosition();
    return t.parent() ? ReferencePoint(*t.parent(), inParent) : inParent;
}
// The parent's rotation stands on the left because the right factor acts first: a direction is
// turned by the object itself, then by each ancestor in turn. Scale plays no part here.
Quaternion ReferenceRotation(const Transform& t) {
    return t.parent() ? ReferenceRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Compares the world values of one object with the reference functions. The round trip at the end
// needs a non-zero scale on every axis up the chain, which is why the zero scale test below uses
// worked numbers instead.
void ExpectMatchesChain(const Transform& t, const char* change) {
    SCOPED_TRACE(change);
    // The empty braces are the object's own origin, so scale and rotation of the object itself
    // drop out and the ancestors carry its local position up.
    ExpectNear(t.position(), ReferencePoint(t, {}));
    ExpectNear(t.forward(), ReferenceRotation(t) * Vector3::Forward());
    ExpectNear(t.up(), ReferenceRotation(t) * Vector3::Up());
    const Vector3 p{0.5f, -2, 3};
    ExpectNear(t.TransformPoint(p), ReferencePoint(t, p));
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p);
}

// The cases build on each other: each change is applied to the state the previous one left, so
// their order is part of the test and later cases run on a moved, turned and unevenly scaled
// chain.
TEST(CachedTransforms, WorldValuesFollowEveryChangeUpTheChain) {
    testing_support::FixtureWorld w;
    engine::Object& root = w.world.CreateObject("root");
    engine::Object& middle = root.CreateChild("middle");
    engine::Object& leaf = middle.CreateChild("leaf");
    engine::Object& other = w.world.CreateObject("other");
    // An offset on all three axes makes the leaf's position react to turns and scales above it; at
    // the middle's origin it would react to neither.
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
             // The parent is already moved and turned by now, so the world target has to be taken
             // back through the root to get the local position.
             middle.transform().SetPosition({-3, 1, 7});
         }},
        {"the middle turns in world space",
         [&] {
             middle.transform().SetRotation(Quaternion::Euler({0, 0, 60}));
         }},
        {"the leaf is placed in world space",
         [&] {
             leaf.transform().SetPosition({4, 4, 4});
             // The chain check only shows that world and local values agree with each other. This
             // one shows that they agree on the requested place, reached through the middle's
             // uneven scale.
             ExpectNear(leaf.transform().position(), {4, 4, 4});
         }},
        {"the middle moves under another parent",
         [&] { middle.transform().SetParent(&other.transform(), false); }},
        {"the moved middle turns about its own axes",
         [&] {
             // The chain above the leaf now runs through other instead of root, so this change has
             // to reach the leaf by the new links.
             middle.transform().Rotate({15, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        (void)leaf.transform().position();  // the caches are filled before each change
        c.apply();
        // All four objects are checked, so a change that wrongly disturbs an ancestor or the
        // unrelated object shows up too.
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
    // The child's position was read just before, so this scale meets a filled cache. The point {2,
    // 5, 3} becomes {2, 0, 3} by the scale and {3, 1, 4} by the parent's position.
    parent.transform().SetLocalScale({1, 0, 1});
    ExpectNear(child.transform().TransformPoint({2, 5, 3}), {3, 1, 4});
    // The flattened axis reads 0, the others come back.
    ExpectNear(child.transform().InverseTransformPoint({3, 9, 4}), {2, 0, 3});
    // Taking off the parent's position leaves {4, 8, 4}. No local y can reach a height of 9
    // through a zero scale, so that axis is stored as 0 rather than as an infinity or NaN.
    child.transform().SetPosition({5, 9, 5});
    ExpectNear(child.transform().localPosition(), {4, 0, 4});
}

}  // namespace

namespace {

// Bit for bit: the caches of a chain that moved, turned, scaled and got the
// values it already had, step by step, read exactly what a chain set up
// once from the final local values reads.
void ExpectSameBits(const Transform& a, const Transform& b, const char* change) {
    SCOPED_TRACE(change);
    const Vector3 p{0.5f, -2, 3};
    for (auto [x, y] : {std::pair{a.position(), b.position()},
                        std::pair{a.TransformPoint(p), b.TransformPoint(p)},
                        std::pair{a.InverseTransformPoint(p), b.InverseTransformPoint(p)},
                        std::pair{a.lossyScale(), b.lossyScale()}}) {
        EXPECT_EQ(x.x, y.x);
        EXPECT_EQ(x.y, y.y);
        EXPECT_EQ(x.z, y.z);
    }
    // Compared by component, which is stricter than comparing orientations: a quaternion and its
    // negation turn things alike but would fail here.
    const Quaternion qa = a.rotation(), qb = b.rotation();
    EXPECT_EQ(qa.x, qb.x);
    EXPECT_EQ(qa.y, qb.y);
    EXPECT_EQ(qa.z, qb.z);
    EXPECT_EQ(qa.w, qb.w);
}

TEST(CachedTransforms, PartialRefreshesReadExactlyWhatAFreshChainReads) {
    testing_support::FixtureWorld w;
    engine::Object& root = w.world.CreateObject("root");
    engine::Object& middle = root.CreateChild("middle");
    engine::Object& leaf = middle.CreateChild("leaf");
    root.transform().SetLocalEulerAngles({10, 20, 30});
    middle.transform().SetLocalScale({2, 0.5f, 1});
    leaf.transform().SetLocalPosition({1, 2, 3});

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"the root moves",
         [&] {
             root.transform().SetLocalPosition({10, 0, -4});
         }},
        {"the middle moves in world space",
         [&] {
             middle.transform().SetPosition({-3, 1, 7});
         }},
        {"the root turns, then moves",
         [&] {
             // The read between the two writes refreshes the leaf after the turn, so the move that
             // follows finds only itself outstanding.
             root.transform().SetLocalEulerAngles({0, 45, 0});
             (void)leaf.transform().position();
             root.transform().SetLocalPosition({1, 1, 1});
         }},
        {"the middle scales, then the leaf moves",
         [&] {
             // No read in between: the leaf's next read has to take in a change of its parent and
             // one of its own together.
             middle.transform().SetLocalScale({1, 3, 0.25f});
             leaf.transform().SetLocalPosition({-1, 0, 2});
         }},
        {"every value written again as it is",
         [&] {
             for (engine::Object* o : {&root, &middle, &leaf}) {
                 Transform& t = o->transform();
                 t.SetLocalPosition(t.localPosition());
                 t.SetLocalRotation(t.localRotation());
                 t.SetLocalScale(t.localScale());
                 // Unlike the three local writes, the world setters go through the parent chain.
                 // Any rounding that leaves in the local values is copied to the fresh chain below
                 // as well.
                 t.SetPosition(t.position());
                 t.SetRotation(t.rotation());
             }
         }},
        {"a zero moves to a negative zero",
         [&] {
             leaf.transform().SetLocalPosition({-0.0f, 2, 3});
         }},
    };
    for (const Case& c : cases) {
        (void)leaf.transform().position();  // the caches are filled before each change
        c.apply();
        // Each case gets its own new chain, whose caches hold nothing from earlier steps.
        engine::Object& fresh = w.world.CreateObject("fresh root");
        engine::Object* copies[3] = {&fresh, &fresh.CreateChild("fresh middle"), nullptr};
        // Filled in separately because the leaf is created from the middle copy in the slot before
        // it.
        copies[2] = &copies[1]->CreateChild("fresh leaf");
        engine::Object* originals[3] = {&root, &middle, &leaf};
        for (int i = 0; i < 3; ++i) {
            Transform& t = copies[i]->transform();
            t.SetLocalPosition(originals[i]->transform().localPosition());
            t.SetLocalRotation(originals[i]->transform().localRotation());
            t.SetLocalScale(originals[i]->transform().localScale());
        }
        for (int i = 0; i < 3; ++i)
            ExpectSameBits(originals[i]->transform(), copies[i]->transform(), c.change);
        // Two equal chains could still be wrong in the same way, so the leaf is also held against
        // the reference.
        ExpectMatchesChain(leaf.transform(), c.change);
    }
}

}  // namespace
