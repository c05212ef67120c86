#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/recorder.h"
#include "tests/support/fixture_world.h"

using engine_tests::Recorder;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Lifecycle : public testing::Test {
  protected:
    std::vector<std::string> journal;  // outlives the world, whose teardown still records
    testing_support::FixtureWorld w;
};

TEST_F(Lifecycle, SceneBuildRunsCreationByExecutionOrderBeforeAnyStart) {
    w.world.RegisterScene(1, "GameScene", [&](engine::Scene& scene) {
        auto& a = scene.CreateObject("a");
        a.AddComponent<Recorder>(journal, "late")->SetExecutionOrder(10);
        auto& b = scene.CreateObject("b");
        b.AddComponent<Recorder>(journal, "early")->SetExecutionOrder(-5);
        b.AddComponent<Recorder>(journal, "plain");
        EXPECT_THAT(journal, IsEmpty()) << "creation waits until the scene is built";
    });
    w.world.LoadSceneNow(1);
    EXPECT_THAT(journal, ElementsAre("early.create", "early.enable", "plain.create", "plain.enable",
                                     "late.create", "late.enable"));
    journal.clear();
    w.Frame();
    EXPECT_THAT(journal, ElementsAre("early.start", "plain.start", "late.start"));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdate) {
    auto& o = w.world.CreateObject("o");
    o.AddComponent<Recorder>(journal, "r", true);
    w.Frames(2);
    EXPECT_THAT(journal, ElementsAre("r.create", "r.enable", "r.start", "r.update", "r.late",
                                     "r.update", "r.late"));
}

TEST_F(Lifecycle, InactiveObjectCreatesItsComponentsOnFirstActivation) {
    auto& parent = w.world.CreateObject("parent");
    parent.SetActive(false);
    auto& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(journal, "c");
    w.Frames(2);
    EXPECT_THAT(journal, IsEmpty());
    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c.create", "c.enable"));
    parent.SetActive(false);
    parent.SetActive(true);
    w.Frame();
    EXPECT_THAT(journal, ElementsAre("c.create", "c.enable", "c.disable", "c.enable", "c.start"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButStartsOnlyWhenEnabled) {
    auto& o = w.world.CreateObject("o");
    Recorder* r = nullptr;
    {
        engine::World::Build build(w.world);
        r = o.AddComponent<Recorder>(journal, "r");
        r->SetEnabled(false);
    }
    w.Frame();
    EXPECT_THAT(journal, ElementsAre("r.create"));
    r->SetEnabled(true);
    w.Frame();
    EXPECT_THAT(journal, ElementsAre("r.create", "r.enable", "r.start"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRunsOnce) {
    auto& o = w.world.CreateObject("o");
    o.CreateChild("kid").AddComponent<Recorder>(journal, "kid");
    o.AddComponent<Recorder>(journal, "r");
    w.Frame();
    journal.clear();
    engine::Ref<engine::Object> ref(&o);
    w.world.Destroy(o);
    w.world.Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(o.IsPendingDestroy());
    w.Frame();
    EXPECT_FALSE(ref);
    EXPECT_THAT(journal, ElementsAre("r.disable", "kid.disable", "r.destroy", "kid.destroy"));
}

TEST_F(Lifecycle, ReferencesToDestroyedThingsReadAsNone) {
    auto& o = w.world.CreateObject("o");
    auto* r = o.AddComponent<Recorder>(journal, "r");
    engine::Ref<Recorder> comp(r);
    engine::Ref<engine::Component> base(comp);
    engine::Ref<engine::Object> obj(&o);
    w.world.DestroyImmediate(o);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
    EXPECT_EQ(comp.Get(), nullptr);
    // A new object may reuse the slot; the old reference must not see it.
    auto& again = w.world.CreateObject("again");
    EXPECT_FALSE(obj);
    EXPECT_TRUE(engine::Ref<engine::Object>(&again));
}

TEST_F(Lifecycle, DelayedDestroyWaitsItsTime) {
    auto& o = w.world.CreateObject("o");
    engine::Ref<engine::Object> ref(&o);
    w.world.Destroy(o, 0.5);
    w.RunFor(0.45);
    EXPECT_TRUE(ref);
    w.RunFor(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    auto& o = w.world.CreateObject("o");
    auto* r = o.AddComponent<Recorder>(journal, "r");
    w.Frame();
    journal.clear();
    w.world.Destroy(*r);
    w.Frame();
    EXPECT_THAT(journal, ElementsAre("r.disable", "r.destroy"));
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, ApplicationPauseAndQuitReachEveryCreatedComponent) {
    w.world.CreateObject("a").AddComponent<Recorder>(journal, "a");
    auto& b = w.world.CreateObject("b");
    b.AddComponent<Recorder>(journal, "b")->SetEnabled(false);
    w.Frame();
    journal.clear();
    w.world.SendApplicationPause(true);
    w.world.SendApplicationQuit();
    EXPECT_THAT(journal, ElementsAre("a.pause", "b.pause", "a.quit", "b.quit"));
}

TEST_F(Lifecycle, SceneLoadReplacesTheSceneButKeepsKeptObjects) {
    w.world.RegisterScene(0, "Boot", [&](engine::Scene& s) {
        auto& keeper = s.CreateObject("keeper");
        keeper.AddComponent<Recorder>(journal, "keeper");
        s.world().KeepAcrossLoads(keeper);
        s.CreateObject("boot").AddComponent<Recorder>(journal, "boot");
    });
    w.world.RegisterScene(1, "GameScene", [&](engine::Scene& s) {
        s.CreateObject("game").AddComponent<Recorder>(journal, "game");
    });
    w.world.LoadSceneNow(0);
    w.Frame();
    journal.clear();
    w.world.LoadScene("GameScene");
    EXPECT_EQ(w.world.activeScene()->name(), "Boot") << "loads happen at the next frame";
    w.Frame();
    EXPECT_EQ(w.world.activeScene()->buildIndex(), 1);
    EXPECT_THAT(journal, ElementsAre("boot.disable", "boot.destroy", "game.create", "game.enable",
                                     "game.start"));
    EXPECT_NE(w.world.keptScene().Find("keeper"), nullptr);
    w.world.LoadScene(7);
    w.Frame();
    EXPECT_TRUE(w.log.Contains("build index 7"));
    EXPECT_EQ(w.world.activeScene()->buildIndex(), 1);
}

TEST_F(Lifecycle, TemplateCopiesAreFreshHierarchies) {
    engine::Template card{"Card", [&](engine::Object& root) {
                              root.CreateChild("label");
                              root.AddComponent<Recorder>(journal, "card");
                          }};
    auto& a = w.world.Instantiate(card, {1, 2, 3}, engine::Quaternion::Identity());
    auto& b = w.world.Instantiate(card);
    EXPECT_NE(a.FindChild("label"), b.FindChild("label"));
    EXPECT_EQ(a.transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_THAT(journal, ElementsAre("card.create", "card.enable", "card.create", "card.enable"));
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacement) {
    auto& p = w.world.CreateObject("p");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    auto& c = w.world.CreateObject("c");
    c.transform().SetPosition({10, 0, 5});
    c.transform().SetParent(&p.transform());
    EXPECT_EQ(c.transform().position(), engine::Vector3(10, 0, 5));
    EXPECT_EQ(c.transform().localPosition(), engine::Vector3(-5, 0, 0));
    EXPECT_EQ(p.transform().childCount(), 1u);
    c.transform().SetParent(nullptr, false);
    EXPECT_EQ(c.transform().position(), engine::Vector3(-5, 0, 0));
}

}  // namespace

namespace {

class ChildProbe : public engine::Component {
  public:
    bool childActiveAtEnable = false;

  protected:
    void OnEnable() override {
        childActiveAtEnable = object().FindChild("kid")->activeInHierarchy();
    }
};

TEST(LifecycleActivation, EnableStepSeesTheWholeSubtreeActive) {
    testing_support::FixtureWorld w;
    auto& parent = w.world.CreateObject("parent");
    parent.SetActive(false);
    parent.CreateChild("kid");
    auto* probe = parent.AddComponent<ChildProbe>();
    parent.SetActive(true);
    EXPECT_TRUE(probe->childActiveAtEnable);
}

}  // namespace
