#include "engine/loop/world.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer_routing.h"

namespace engine {
namespace {

World* g_current = nullptr;

constexpr int kMaxFixedStepsPerFrame = 8;

}  // namespace

World::World()
    : SceneHost(*this, routines_),
      tweens_(std::make_unique<TweenSystem>(time_)),
      pointerRouters_(std::make_unique<PointerRouters>()),
      kept_(std::make_unique<Scene>(*this, "Kept", -1)),
      previousCurrent_(g_current) {
    g_current = this;
}

World::~World() {
    // Run the destruction steps while everything still exists, then free.
    for (Scene* s : {active_.get(), kept_.get()}) {
        if (!s) continue;
        for (auto& root : s->roots_) TearDown(*root);
    }
    if (active_) active_->roots_.clear();
    kept_->roots_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

World* World::Current() {
    return g_current;
}

bool World::RunsBefore(const Component* a, const Component* b) {
    if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
    return a->sequence_ < b->sequence_;
}

// --- lifecycle ----------------------------------------------------------------

void World::OnAttached(Component& c) {
    if (!c.object().activeInHierarchy()) return;  // waits for activation
    if (buildDepth_ > 0) {
        pendingCreate_.push_back(Ref<Component>(&c));
        return;
    }
    Create(c);
}

void World::OnActivated(Component& c) {
    if (!c.created_) {
        if (buildDepth_ > 0)
            pendingCreate_.push_back(Ref<Component>(&c));
        else
            Create(c);
        return;
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

void World::Create(Component& c) {
    if (c.created_ || c.destroyed_) return;
    c.created_ = true;
    incoming_.push_back(&c);
    ++createdCount_;
    c.OnCreate();
    if (c.destroyed_ || c.pendingDestroy_) return;
    if (c.enabled_ && c.object().activeInHierarchy() && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

void World::FlushCreation() {
    while (!pendingCreate_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingCreate_);
        std::erase_if(batch, [](const Ref<Component>& r) { return !r; });
        std::sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            return RunsBefore(a.Get(), b.Get());
        });
        // Refs, because a creation step may destroy a later member of the batch.
        for (auto& r : batch)
            if (Component* c = r.Get(); c && c->object().activeInHierarchy()) Create(*c);
    }
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(Ref<Component>(&c));
}

void World::RunDisableStep(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void World::RunDestroyStep(Component& c) {
    if (c.created_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
    }
    c.destroyed_ = true;
}

void World::StopRoutinesOf(Component& c) {
    routines_.StopAll(c);
    routines_.Cancel(c, 0);
}

void World::OnComponentGone(Component& c) {
    if (Scene* scene = c.object().scene()) scene->index_.Removed(c);
    if (c.created_) {
        --createdCount_;
        bool listed = false;
        for (int k = 0; k < 3; ++k) {
            auto& list = steps_[k];
            const std::size_t i = c.stepIndex_[k];
            if (i < list.items.size() && list.items[i] == &c) {
                list.items[i] = nullptr;
                list.holes = true;
                listed = true;
            }
        }
        if (!listed) std::erase(incoming_, &c);
    }
    StopRoutinesOf(c);
}

void World::MergeUpdateOrder() {
    const bool merging = !incoming_.empty();
    for (int k = 0; k < 3; ++k) {
        StepList& list = steps_[k];
        if (!list.holes && !merging) continue;
        if (list.holes) std::erase(list.items, nullptr);
        list.holes = false;
        if (merging) {
            for (Component* c : incoming_)
                if (!(c->noSteps_ & kStepBits[k])) list.items.push_back(c);
            std::sort(list.items.begin(), list.items.end(), RunsBefore);
        }
        for (std::size_t i = 0; i < list.items.size(); ++i) list.items[i]->stepIndex_[k] = i;
    }
    incoming_.clear();
}

std::size_t World::LiveComponentCount() const {
    return createdCount_;
}

template <int kStep>
void World::RunStep() {
    constexpr std::uint8_t kBit = kStepBits[kStep];
    StepList& list = steps_[kStep];
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c || !c->started_ || !c->enabledCalled_) continue;
        if constexpr (kStep == 0)
            c->OnFixedUpdate();
        else if constexpr (kStep == 1)
            c->OnUpdate();
        else
            c->OnLateUpdate();
        // The base step ran: this component has no such step. (If the step
        // destroyed the component, its slot is already empty.)
        if (list.items[i] == c && (c->noSteps_ & kBit)) {
            list.items[i] = nullptr;
            list.holes = true;
        }
    }
}

void World::ForEachCreated(const std::function<void(Component&)>& fn) {
    std::vector<Ref<Component>> all;
    auto collect = [&all](auto& self, Object& o) -> void {
        for (auto& c : o.components_)
            if (c->created_ && !c->destroyed_) all.emplace_back(c.get());
        for (auto& child : o.children_) self(self, *child);
    };
    for (Scene* s : {active_.get(), kept_.get()}) {
        if (!s) continue;
        for (auto& root : s->roots_) collect(collect, *root);
    }
    for (auto& r : all)
        if (Component* c = r.Get()) fn(*c);
}

// --- frame ----------------------------------------------------------------------

void World::Step(float deltaTime) {
    World* outer = g_current;
    g_current = this;

    time_.deltaTime = deltaTime;
    time_.time += deltaTime;
    time_.unscaledTime += deltaTime;
    ++time_.frameCount;

    if (pendingLoad_) {
        int index = *pendingLoad_;
        pendingLoad_.reset();
        DoLoadScene(index);
    }
    RunStartSteps();
    RunFixedSteps();
    pointerRouters_->Update(*this);
    for (std::size_t i = 0; i < inputHooks_.size(); ++i) inputHooks_[i](*this);

    RunStep<1>();
    routines_.RunDue();
    tweens_->Update(deltaTime);
    RunStep<2>();
    if (drawHook_) drawHook_(*this);
    routines_.RunEndOfFrame();
    RunDestruction();
    MergeUpdateOrder();
    input_.EndFrame();

    g_current = outer ? outer : this;
}

double World::SecondsUntilNextTimedEvent() const {
    double next = routines_.SecondsUntilNextTimedWake();
    for (const TimedDestroy& t : timedDestroys_)
        if (t.object) next = std::min(next, std::max(0.0, t.due - time_.time));
    return next;
}

void World::RunStartSteps() {
    MergeUpdateOrder();
    // Start steps may create components whose start also belongs to this frame.
    for (int rounds = 0; !startQueue_.empty() && rounds < 16; ++rounds) {
        // The queue holds Refs, so sorting it in place is enough; it is swapped
        // out first because start steps may queue more (for the next round).
        startBatch_.swap(startQueue_);
        std::erase_if(startBatch_, [](const Ref<Component>& r) { return !r; });
        std::sort(startBatch_.begin(), startBatch_.end(),
                  [](const Ref<Component>& a, const Ref<Component>& b) {
                      return RunsBefore(a.Get(), b.Get());
                  });
        for (const Ref<Component>& r : startBatch_) {
            Component* c = r.Get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enabledCalled_ || c->destroyed_) continue;
            c->started_ = true;
            c->OnStart();
        }
        startBatch_.clear();
        MergeUpdateOrder();
    }
}

void World::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
        RunStep<0>();
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // a long stall: drop the backlog
}

// --- destruction ------------------------------------------------------------------

void World::Destroy(Object& object, double delaySeconds) {
    if (delaySeconds > 0) {
        timedDestroys_.push_back({Ref<Object>(&object), time_.time + delaySeconds});
        return;
    }
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    destroyQueue_.push_back(Ref<Object>(&object));
}

void World::Destroy(Component& component) {
    if (component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    componentDestroyQueue_.push_back(Ref<Component>(&component));
}

void World::DestroyImmediate(Object& object) {
    TearDown(object);
    EraseObject(object);
}

void World::TearDown(Object& object) {
    // Disable steps for the whole hierarchy first, then destruction steps,
    // parents before children in both passes.
    auto disable = [](auto& self, Object& o) -> void {
        for (std::size_t i = 0; i < o.components_.size(); ++i) RunDisableStep(*o.components_[i]);
        for (std::size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
    };
    auto destroy = [this](auto& self, Object& o) -> void {
        o.pendingDestroy_ = true;
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            StopRoutinesOf(c);
            RunDestroyStep(c);
        }
        for (std::size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
    };
    disable(disable, object);
    destroy(destroy, object);
}

void World::EraseObject(Object& object) {
    // Out of its list first, so nothing walking the list meets it half freed.
    std::unique_ptr<Object> doomed = object.Detach();
}

void World::RunDestruction() {
    if (!timedDestroys_.empty()) {
        for (auto& t : timedDestroys_) {
            if (Object* o = t.object.Get(); o && time_.time + 1e-6 >= t.due) {
                Destroy(*o);
                t.object = nullptr;
            }
        }
        std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object; });
    }
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        while (!componentDestroyQueue_.empty()) {
            Ref<Component> r = componentDestroyQueue_.back();
            componentDestroyQueue_.pop_back();
            Component* c = r.Get();
            if (!c) continue;
            RunDisableStep(*c);
            RunDestroyStep(*c);
            if ((c = r.Get())) {
                auto& list = c->object_->components_;
                std::erase_if(list, [&](auto& p) { return p.get() == c; });
            }
        }
        if (destroyQueue_.empty()) break;
        // Destruction steps may destroy more: those wait for the next round.
        destroyBatch_.swap(destroyQueue_);
        for (const Ref<Object>& r : destroyBatch_) {
            Object* o = r.Get();
            if (!o) continue;
            TearDown(*o);
            if ((o = r.Get())) EraseObject(*o);
        }
        destroyBatch_.clear();
    }
}

// --- scenes ---------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    sceneCatalog_[buildIndex] = {std::move(name), std::move(builder)};
}

void World::LoadScene(int buildIndex) {
    pendingLoad_ = buildIndex;
}

void World::LoadScene(const std::string& name) {
    for (auto& [index, entry] : sceneCatalog_) {
        if (entry.name == name) {
            pendingLoad_ = index;
            return;
        }
    }
    Log::Error("Scene '" + name + "' is not registered");
}

void World::LoadSceneNow(int buildIndex) {
    DoLoadScene(buildIndex);
}

void World::DoLoadScene(int buildIndex) {
    auto it = sceneCatalog_.find(buildIndex);
    if (it == sceneCatalog_.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    if (active_) {
        for (auto& root : active_->roots_) TearDown(*root);
        active_->roots_.clear();
    }
    active_ = std::make_unique<Scene>(*this, it->second.name, buildIndex);
    Build build(*this);
    it->second.builder(*active_);
}

void World::KeepAcrossLoads(Object& object) {
    Object& root = object.transform().root().object();
    if (root.scene_ == kept_.get()) return;
    std::unique_ptr<Object> moved = root.Detach();
    if (!moved) return;
    Transform::MoveToScene(root, kept_.get());
    kept_->roots_.push_back(std::move(moved));
    kept_->index_.SubtreeJoined(root);
}

Scene& World::DefaultScene() {
    if (!active_) active_ = std::make_unique<Scene>(*this, "Untitled", -1);
    return *active_;
}

Object& World::Instantiate(const Template& source, Transform* parent) {
    Build build(*this);
    Object& root = parent ? parent->object().CreateChild(source.name)
                          : DefaultScene().CreateObject(source.name);
    if (source.build) source.build(root);
    return root;
}

Object& World::Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                           Transform* parent) {
    Build build(*this);
    Object& root = Instantiate(source, parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

// --- application ------------------------------------------------------------------

void World::SendApplicationPause(bool paused) {
    ForEachCreated([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForEachCreated([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
