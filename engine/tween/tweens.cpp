/*
 * Drives transforms, colours and floats from a start value to a goal over time. The starters pack
 * the goal into four floats and go through Add, which appends a record and returns a handle that
 * finds it again by id. Update steps the records: it uses up the delay, calls Read once for the
 * start value, then Apply each frame and Finish at the end. Ended records are first marked dead
 * and removed only while no Update loop is running, so indices stay valid when callbacks start or
 * kill tweens.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

using Values = std::array<float, 4>;  // as TweenSystem packs them

Values Pack(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}
Values Pack(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Values Pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Vector3 V3(const Values& f) {
    return {f[0], f[1], f[2]};
}
Quaternion Q(const Values& f) {
    return {f[0], f[1], f[2], f[3]};
}
Color C(const Values& f) {
    return {f[0], f[1], f[2], f[3]};
}

}  // namespace

// --- handle ---------------------------------------------------------------------

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Negative delays become 0. Update checks the delay before anything else, so setting one on a
    // moving tween pauses it where it is.
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->delay = std::max(0.0f, seconds);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) system_->Finish(*t, complete);
}

bool TweenHandle::IsActive() const {
    return system_ && system_->Find(id_) != nullptr;
}

// --- system ---------------------------------------------------------------------

TweenSystem::Tween* TweenSystem::Find(std::uint64_t id) {
    // Dead records can linger in the vector, so they are skipped here; that makes handle calls do
    // nothing as soon as a tween ends, even inside its own callback.
    for (auto& t : tweens_)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

TweenHandle TweenSystem::Add(Kind kind, Trackable& owner, void* value, Values to, float duration) {
    // Value-initialised, so elapsed, delay, started and dead begin at zero or false.
    Tween t{};
    t.id = nextId_++;
    t.kind = kind;
    t.owner = Ref<Trackable>(&owner);
    t.value = value;
    t.to = to;
    t.duration = std::max(0.0f, duration);
    t.ease = kDefaultEase;
    t.vibrato = 10;
    t.elasticity = 1;
    tweens_.push_back(std::move(t));
    // The handle carries the id, not a pointer, because later push_backs may move the records.
    return {this, tweens_.back().id};
}

TweenHandle TweenSystem::Move(Transform& target, Vector3 to, float duration) {
    return Add(Kind::Position, target.object(), &target, Pack(to), duration);
}

TweenHandle TweenSystem::LocalMove(Transform& target, Vector3 to, float duration) {
    return Add(Kind::LocalPosition, target.object(), &target, Pack(to), duration);
}

TweenHandle TweenSystem::Rotate(Transform& target, Quaternion to, float duration) {
    return Add(Kind::Rotation, target.object(), &target, Pack(to.Normalized()), duration);
}

TweenHandle TweenSystem::LocalRotate(Transform& target, Quaternion to, float duration) {
    return Add(Kind::LocalRotation, target.object(), &target, Pack(to.Normalized()), duration);
}

TweenHandle TweenSystem::Scale(Transform& target, Vector3 to, float duration) {
    return Add(Kind::LocalScale, target.object(), &target, Pack(to), duration);
}

TweenHandle TweenSystem::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato,
                                    float elasticity) {
    TweenHandle h = Add(Kind::Punch, target.object(), &target, Pack(punch), duration);
    // Add has just pushed this record, so it is the last one.
    Tween& t = tweens_.back();
    t.vibrato = std::max(1, vibrato);
    t.elasticity = Clamp01(elasticity);
    t.ease = Ease::Linear;
    return h;
}

TweenHandle TweenSystem::ColorTo(Trackable& owner, Color& value, Color to, float duration) {
    return Add(Kind::Color, owner, &value, Pack(to), duration);
}

TweenHandle TweenSystem::FloatTo(Trackable& owner, float& value, float to, float duration) {
    return Add(Kind::Float, owner, &value, {to, 0, 0, 0}, duration);
}

// Captures the start value into `from`. `value` is untyped, so `kind` decides the cast; `tr` may
// be used only in the transform cases.
void TweenSystem::Read(Tween& t) {
    auto* tr = static_cast<Transform*>(t.value);
    switch (t.kind) {
        case Kind::Position:
            t.from = Pack(tr->position());
            break;
        case Kind::LocalPosition:
            t.from = Pack(tr->localPosition());
            break;
        case Kind::Rotation: {
            // Shortest way: start on the same hemisphere as the goal.
            Quaternion q = tr->rotation();
            // q and -q are the same rotation, so flipping the sign changes the path and not the
            // starting pose.
            if (Dot(q, Q(t.to)) < 0) q = {-q.x, -q.y, -q.z, -q.w};
            t.from = Pack(q);
            break;
        }
        case Kind::LocalRotation:
            t.from = Pack(tr->localRotation());
            break;
        case Kind::LocalScale:
        // For a punch, `from` is the resting scale and `to` holds the offset, not a goal.
        case Kind::Punch:
            t.from = Pack(tr->localScale());
            break;
        case Kind::Color:
            t.from = Pack(*static_cast<Color*>(t.value));
            break;
        case Kind::Float:
            t.from[0] = *static_cast<float*>(t.value);
            break;
    }
}

// Writes the value for progress p, which is 1 at the end. Read must have filled `from` before
// this.
void TweenSystem::Apply(Tween& t, float p) {
    auto* tr = static_cast<Transform*>(t.value);
    const float e = Evaluate(t.ease, p);
    auto lerp3 = [&] { return Lerp(V3(t.from), V3(t.to), e); };
    switch (t.kind) {
        case Kind::Position:
            tr->SetPosition(lerp3());
            break;
        case Kind::LocalPosition:
            tr->SetLocalPosition(lerp3());
            break;
        case Kind::Rotation:
            tr->SetRotation(Quaternion::Slerp(Q(t.from), Q(t.to), e));
            break;
        case Kind::LocalRotation:
            tr->SetLocalRotation(Quaternion::Slerp(Q(t.from), Q(t.to), e));
            break;
        case Kind::LocalScale:
            tr->SetLocalScale(lerp3());
            break;
        case Kind::Punch: {
            float swing = 0;
            if (p < 1) {
                // Uses p directly, so the ease has no effect on a punch. With vibrato 10, p = 0.05
                // gives 0.95 and p = 0.15 gives -0.85, which elasticity 0.5 halves to -0.425.
                swing = std::sin(kPi * static_cast<float>(t.vibrato) * p) * (1 - p);
                if (swing < 0) swing *= t.elasticity;
            }
            tr->SetLocalScale(V3(t.from) + V3(t.to) * swing);
            break;
        }
        case Kind::Color:
            *static_cast<Color*>(t.value) = Lerp(C(t.from), C(t.to), e);
            break;
        case Kind::Float:
            *static_cast<float*>(t.value) = LerpUnclamped(t.from[0], t.to[0], e);
            break;
    }
}

void TweenSystem::Finish(Tween& t, bool runCallback) {
    // Marked before the callback runs, so a Kill from inside it can't finish this tween twice.
    t.dead = true;
    // With the owner gone, `value` points into a destroyed object, so nothing is written and no
    // callback runs.
    if (!runCallback || !t.owner) return;
    // A tween completed during its delay has no start value yet; a punch would otherwise end on
    // scale zero.
    if (!t.started) Read(t);
    Apply(t, 1);
    // Moved to a local because a tween started by the callback can reallocate the vector and
    // destroy the stored function while it runs.
    std::function<void()> callback = std::move(t.onComplete);
    if (callback) callback();  // may start tweens: `t` is not used after this
}

void TweenSystem::Update(float deltaTime) {
    ++updating_;
    // Tweens started by callbacks land past n and take their first step in the next Update.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.dead) continue;
        if (!t.owner) {  // the target is gone: stop quietly
            t.dead = true;
            continue;
        }
        float dt = deltaTime;
        if (t.delay > 0) {
            if (t.delay >= dt) {
                t.delay -= dt;
                continue;
            }
            // The rest of the frame counts as motion: a delay of 0.01 in a 0.016 step leaves 0.006
            // elapsed.
            dt -= t.delay;
            t.delay = 0;
        }
        if (!t.started) {
            Read(t);
            t.started = true;
        }
        t.elapsed += dt;
        // A zero duration finishes on its first step, which also keeps the division below from
        // dividing by zero.
        if (t.duration <= 0 || t.elapsed >= t.duration) {
            Finish(t, true);
            continue;
        }
        Apply(t, t.elapsed / t.duration);
    }
    --updating_;
    // A callback may call Update again; only the outermost call erases, since an inner erase would
    // shift records under the outer loop.
    if (updating_ == 0) std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

void TweenSystem::KillAll() {
    for (auto& t : tweens_) t.dead = true;
    // During an Update the records are only marked, because clearing would pull the vector from
    // under its loop.
    if (updating_ == 0) tweens_.clear();
}

void TweenSystem::Kill(const Trackable& owner, bool complete) {
    // Indexed, with the size read afresh, because completion callbacks may grow the vector and
    // invalidate iterators.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i].dead && tweens_[i].owner.Get() == &owner) Finish(tweens_[i], complete);
    }
}

// Tweens still waiting out their delay count as active.
std::size_t TweenSystem::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

}  // namespace engine
