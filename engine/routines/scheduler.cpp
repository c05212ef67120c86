#include "engine/routines/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/loop/time.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
// Frame times are float sums; a wait of 0.5 s must not slip a frame because
// thirty 1/60 steps add up to 0.49999997.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) DestroyStack(*e);
}

void RoutineScheduler::DestroyStack(Entry& e) {
    for (auto h : e.stack) h.destroy();
    e.stack.clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->stack.push_back(routine.Release());
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    ++iterating_;  // the new entry must not move while it runs
    Advance(e);
    --iterating_;
    RoutineHandle handle{e.dead ? 0 : e.id};
    if (iterating_ == 0 && needsCompact_) Compact();
    return handle;
}

void RoutineScheduler::Advance(Entry& e) {
    while (!e.stack.empty() && !e.dead) {
        Routine::Handle h = e.stack.back();
        e.running = true;
        h.resume();
        e.running = false;
        if (e.dead) break;
        auto& promise = h.promise();
        if (h.done()) {
            if (promise.error) {
                try {
                    std::rethrow_exception(promise.error);
                } catch (const std::exception& ex) {
                    Log::Error(std::string("A timed sequence failed: ") + ex.what());
                } catch (...) {
                    Log::Error("A timed sequence failed");
                }
                // A failing child ends the whole sequence.
                e.dead = true;
                break;
            }
            h.destroy();
            e.stack.pop_back();
            continue;  // the parent goes on at once
        }
        if (promise.wait == WaitKind::Child) {
            Routine::Handle child = promise.child;
            promise.child = {};
            e.stack.push_back(child);
            continue;
        }
        Arm(e);
        return;
    }
    if (e.dead || e.stack.empty()) {
        DestroyStack(e);
        e.dead = true;
        needsCompact_ = true;
    }
}

void RoutineScheduler::Arm(Entry& e) {
    const auto& p = e.stack.back().promise();
    if (p.wait == WaitKind::Seconds) e.wakeTime = time_.time + p.seconds;
    e.wakeFrame = time_.frameCount + 1;
}

bool RoutineScheduler::IsDue(const Entry& e, bool endOfFrame) const {
    if (e.dead || e.running || e.stack.empty()) return false;
    const auto& p = e.stack.back().promise();
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    switch (p.wait) {
        case WaitKind::NextFrame: return time_.frameCount >= e.wakeFrame;
        case WaitKind::Seconds: return time_.time + kTimeSlack >= e.wakeTime;
        case WaitKind::Until: return time_.frameCount >= e.wakeFrame && p.until && p.until();
        case WaitKind::Operation: return !p.operation || p.operation->IsDone();
        case WaitKind::EndOfFrame:
        case WaitKind::Child: return false;
    }
    return false;
}

void RoutineScheduler::RunDue() {
    ++iterating_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (IsDue(e, false)) Advance(e);
    }
    const std::size_t m = calls_.size();
    for (std::size_t i = 0; i < m; ++i) {
        Call& c = *calls_[i];
        if (c.dead || time_.time + kTimeSlack < c.due) continue;
        c.dead = true;
        needsCompact_ = true;
        c.call();
    }
    --iterating_;
    if (iterating_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    ++iterating_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (IsDue(e, true)) Advance(e);
    }
    --iterating_;
    if (iterating_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e->id != handle.id || e->dead) continue;
        e->dead = true;
        if (!e->running) DestroyStack(*e);
        needsCompact_ = true;
    }
    if (iterating_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e->owner != &owner || e->dead) continue;
        e->dead = true;
        if (!e->running) DestroyStack(*e);
        needsCompact_ = true;
    }
    if (iterating_ == 0 && needsCompact_) Compact();
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineScheduler::Schedule(Component& owner, std::function<void()> call, double seconds,
                                std::uint64_t key) {
    calls_.push_back(std::make_unique<Call>(
        Call{&owner, std::move(call), time_.time + std::max(0.0, seconds), key, false}));
}

void RoutineScheduler::Cancel(const Component& owner, std::uint64_t key) {
    for (auto& c : calls_) {
        if (c->owner == &owner && (key == 0 || c->key == key) && !c->dead) {
            c->dead = true;
            needsCompact_ = true;
        }
    }
    if (iterating_ == 0 && needsCompact_) Compact();
}

bool RoutineScheduler::HasScheduled(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const auto& c) { return !c->dead && c->owner == &owner; });
}

void RoutineScheduler::Compact() {
    needsCompact_ = false;
    std::erase_if(entries_, [](const auto& e) {
        if (!e->dead) return false;
        DestroyStack(*e);
        return true;
    });
    std::erase_if(calls_, [](const auto& c) { return c->dead; });
}

}  // namespace engine
