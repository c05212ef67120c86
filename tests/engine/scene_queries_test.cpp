// Queries by type: they must answer exactly what a depth-first walk of the
// scene answers, through adds, destroys, re-parenting, sibling moves,
// activation and scene changes, and see a component through any of its types.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "tests/support/fixture_world.h"

namespace {

class Named : public engine::Component {
  public:
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
};
class Marked : public Named {
  public:
    using Named::Named;
};
class Other : public engine::Component {};

// An interface beside Component, placed after another base with data, so
// that its part of the object does not start where the component does.
class Padding {
  public:
    virtual ~Padding() = default;
    double filler[3] = {1, 2, 3};
};
class Greeter {
  public:
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
};
class Greeting : public Named, public Padding, public Greeter {
  public:
    using Named::Named;
    std::string Greet() const override { return "hello from " + name; }
};

// What the walk finds: depth first, components before children.
void Walk(const engine::Object& o, bool includeInactive, std::vector<std::string>& out) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (auto* n = dynamic_cast<const Named*>(c.get())) out.push_back(n->name);
    for (const auto& child : o.children()) Walk(*child, includeInactive, out);
}
std::vector<std::string> Walked(const engine::Scene& scene, bool includeInactive) {
    std::vector<std::string> out;
    for (const auto& root : scene.roots()) Walk(*root, includeInactive, out);
    return out;
}
std::vector<std::string> Queried(const engine::Scene& scene, bool includeInactive) {
    std::vector<std::string> out;
    for (Named* n : scene.FindComponents<Named>(includeInactive)) out.push_back(n->name);
    return out;
}

TEST(SceneQueries, FollowTheWalkOrderThroughEveryChange) {
    testing_support::FixtureWorld w;
    engine::World& world = w.world;
    engine::Object& a = world.CreateObject("a");
    engine::Object& b = world.CreateObject("b");
    a.AddComponent<Named>("a1");
    engine::Object& a_child = a.CreateChild("a/child");
    a_child.AddComponent<Other>();
    a_child.AddComponent<Marked>("a/child1");
    b.AddComponent<Named>("b1");
    engine::Scene& scene = *world.activeScene();
    ASSERT_EQ(Queried(scene, false), (std::vector<std::string>{"a1", "a/child1", "b1"}));

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    engine::Object* late = nullptr;
    const Case cases[] = {
        {"a component added to an earlier object comes before later objects' ones",
         [&] { a.AddComponent<Greeting>("a2"); }},
        {"a new child comes after its parent's components and earlier children",
         [&] {
             late = &a.CreateChild("late");
             late->AddComponent<Named>("late1");
         }},
        {"moving a child to the front moves its components",
         [&] { late->transform().SetAsFirstSibling(); }},
        {"re-parenting moves a subtree", [&] { a_child.transform().SetParent(&b.transform()); }},
        {"a deactivated object drops out unless inactive ones are asked for",
         [&] { b.SetActive(false); }},
        {"reactivated, it is back in place", [&] { b.SetActive(true); }},
        {"a destroyed component leaves at the end of the frame",
         [&] {
             world.Destroy(*a.GetComponent<Greeting>());
             world.Step(1.0f / 60);
         }},
        {"a destroyed object takes its subtree along",
         [&] {
             world.Destroy(*late);
             world.Step(1.0f / 60);
         }},
        {"an immediate destruction is seen at once", [&] { world.DestroyImmediate(a); }},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(Queried(scene, false), Walked(scene, false)) << c.change;
        EXPECT_EQ(Queried(scene, true), Walked(scene, true)) << c.change;
    }
    EXPECT_EQ(Queried(scene, true), (std::vector<std::string>{"b1", "a/child1"}));
}

// The lists are kept up to date in place, change by change: a long random
// run of every kind of change must leave each list what a fresh walk finds.
TEST(SceneQueries, ARandomRunOfChangesKeepsEveryListInWalkOrder) {
    testing_support::FixtureWorld w;
    engine::World& world = w.world;
    std::mt19937 random(20);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<engine::Ref<engine::Object>> objects;
    auto alive = [&] {
        std::erase_if(objects, [](const auto& r) { return !r || r->IsPendingDestroy(); });
        return !objects.empty();
    };
    int names = 0;
    auto named = [&] { return "n" + std::to_string(names++); };
    for (int i = 0; i < 4; ++i) objects.emplace_back(&world.CreateObject("root"));
    // Asked first, so that every list exists before the changes begin.
    (void)Queried(*world.activeScene(), true);
    (void)world.keptScene().FindComponents<Named>(true);
    (void)world.activeScene()->FindComponents<Marked>(true);

    auto walkedMarked = [](const engine::Scene& scene) {
        std::vector<const engine::Component*> out;
        std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
            for (const auto& c : o.components())
                if (dynamic_cast<const Marked*>(c.get())) out.push_back(c.get());
            for (const auto& child : o.children()) walk(*child);
        };
        for (const auto& root : scene.roots()) walk(*root);
        return out;
    };

    for (int step = 0; step < 3000; ++step) {
        if (!alive()) objects.emplace_back(&world.CreateObject("root"));
        engine::Object& o = *objects[pick(objects.size())];
        const std::size_t kind = pick(11);
        switch (kind) {
            case 0:
                o.AddComponent<Named>(named());
                break;
            case 1:
                o.AddComponent<Marked>(named());
                break;
            case 2:
                o.AddComponent<Other>();
                break;
            case 3:
                objects.emplace_back(&o.CreateChild("child"));
                break;
            case 4:
                objects.emplace_back(&world.CreateObject("root"));
                break;
            case 5: {
                engine::Object& to = *objects[pick(objects.size())];
                if (!to.transform().IsChildOf(o.transform()) && to.scene() == o.scene())
                    o.transform().SetParent(pick(4) == 0 ? nullptr : &to.transform());
                break;
            }
            case 6:
                o.transform().SetSiblingIndex(pick(4));
                break;
            case 7:
                o.SetActive(!o.activeSelf());
                break;
            case 8:
                if (pick(3) == 0)
                    world.DestroyImmediate(o);
                else if (!o.components().empty())
                    world.Destroy(*o.components()[pick(o.components().size())]);
                break;
            case 9:
                if (pick(8) == 0) world.KeepAcrossLoads(o);
                break;
            case 10:
                world.Step(1.0f / 60);
                break;
        }
        for (const engine::Scene* scene : {world.activeScene(), &world.keptScene()}) {
            ASSERT_EQ(Queried(*scene, true), Walked(*scene, true))
                << "step " << step << ", change " << kind;
            ASSERT_EQ(Queried(*scene, false), Walked(*scene, false)) << "step " << step;
            std::vector<const engine::Component*> marked;
            for (Marked* m : scene->FindComponents<Marked>(true)) marked.push_back(m);
            ASSERT_EQ(marked, walkedMarked(*scene)) << "step " << step << ", change " << kind;
        }
    }
}

TEST(SceneQueries, ObjectsKeptAcrossLoadsMoveToTheKeptScene) {
    testing_support::FixtureWorld w;
    engine::Object& kept = w.world.CreateObject("kept");
    kept.AddComponent<Named>("kept1");
    w.world.CreateObject("stays").AddComponent<Named>("stays1");
    ASSERT_EQ(w.world.FindComponent<Named>()->name, "kept1");
    w.world.KeepAcrossLoads(kept);
    EXPECT_EQ(w.world.FindComponent<Named>()->name, "stays1") << "the active scene comes first";
    EXPECT_EQ(Queried(w.world.keptScene(), false), (std::vector<std::string>{"kept1"}));
    EXPECT_EQ(Queried(*w.world.activeScene(), false), (std::vector<std::string>{"stays1"}));
}

TEST(SceneQueries, AComponentIsFoundThroughEachOfItsTypes) {
    testing_support::FixtureWorld w;
    engine::Object& o = w.world.CreateObject("o");
    auto* other = o.AddComponent<Other>();
    auto* greeting = o.AddComponent<Greeting>("g");

    EXPECT_EQ(o.GetComponent<Named>(), greeting) << "through a base";
    EXPECT_EQ(o.GetComponent<Greeting>(), greeting) << "as itself";
    EXPECT_EQ(o.GetComponent<Marked>(), nullptr) << "a sibling type is not it";
    EXPECT_EQ(o.GetComponent<engine::Component>(), other) << "everything is a component";
    // A query inside a walk over another type's list: the list stays put.
    std::vector<Greeter*> inner;
    w.world.activeScene()->ForEachComponent<Other>([&](Other&) {
        w.world.activeScene()->ForEachComponent<Greeter>([&](Greeter& g) { inner.push_back(&g); });
    });
    EXPECT_EQ(inner, std::vector<Greeter*>{greeting});
    for (int round = 0; round < 2; ++round) {  // the second answer comes from the table
        Greeter* g = o.GetComponent<Greeter>();
        ASSERT_EQ(g, static_cast<Greeter*>(greeting)) << "an interface beside Component";
        EXPECT_EQ(g->Greet(), "hello from g");
        EXPECT_EQ(w.world.FindComponent<Greeter>(), g);
        EXPECT_FALSE(engine::IsA<Greeter>(*other));
    }
}

// A pair of types the table first meets as an instance is destroyed: the
// type can no longer be told then, and must not be remembered wrongly.
class Tagged {
  public:
    virtual ~Tagged() = default;
};
class TaggedThing : public engine::Component, public Tagged {};

TEST(SceneQueries, ATypeFirstMetWhileBeingDestroyedIsFoundLater) {
    testing_support::FixtureWorld w;
    engine::Scene& kept = w.world.keptScene();
    EXPECT_EQ(kept.FindComponent<Tagged>(), nullptr);  // the kept scene asks first
    engine::Object& first = w.world.CreateObject("first");
    first.AddComponent<TaggedThing>();  // the active scene has not asked: nothing probed
    w.world.KeepAcrossLoads(first);
    w.world.DestroyImmediate(first);

    engine::Object& second = w.world.CreateObject("second");
    auto* thing = second.AddComponent<TaggedThing>();
    w.world.KeepAcrossLoads(second);
    EXPECT_EQ(kept.FindComponent<Tagged>(), static_cast<Tagged*>(thing));
}

}  // namespace
