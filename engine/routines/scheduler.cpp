/*
 * Resumes suspended coroutines and fires delayed calls against a game clock it only reads. Start
 * runs a sequence through Advance up to its first wait, Arm turns that wait into a due time or
 * frame, and RunDue and RunEndOfFrame ask IsDue before advancing it again. Stopping or cancelling
 * marks items dead; Compact erases them once no walk is in progress, because the walks go by
 * index.
 */
#include "engine/routines/scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/base/log.h"
#include "engine/base/time.h"

namespace engine {
namespace {
// Frame times are float sums; a wait of 0.5 s must not slip a frame because
// thirty 1/60 steps add up to 0.49999997.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) DestroyStack(e);
}

void RoutineScheduler::DestroyStack(Entry& e) {
    for (auto h : e.stack) h.destroy();
    e.stack.clear();
    e.top = {};
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // An empty routine yields id 0, which no entry has, since ids start at 1.
    if (!routine) return {};
    Entry entry;
    entry.id = nextId_++;
    entry.owner = &owner;
    entry.top = routine.Release();
    entry.stack.push_back(entry.top);
    // The entry is listed before it runs, so a Stop or StopAll made from inside the routine can
    // find it.
    entries_.push_back(std::move(entry));
    const std::size_t index = entries_.size() - 1;
    const std::uint64_t id = entries_[index].id;
    ++iterating_;  // no compaction while it runs: indexes must hold
    Advance(index);
    --iterating_;
    // Read before compaction, which may erase the entry. A routine that ended without waiting
    // returns id 0.
    RoutineHandle handle{entries_[index].dead ? 0 : id};
    CompactIfIdle();
    return handle;
}

void RoutineScheduler::Advance(std::size_t index) {
    for (;;) {
        Entry* e = &entries_[index];
        if (e->stack.empty() || e->dead) break;
        Routine::Handle h = e->top;
        // While this is set, StopWhere only marks the entry dead and leaves the frames alone, as
        // destroying a coroutine that is executing is undefined behaviour.
        e->running = true;
        h.resume();
        e = &entries_[index];  // the resume may have started sequences
        e->running = false;
        if (e->dead) break;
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
                e->dead = true;  // a failing child ends the whole sequence
                break;
            }
            // The final suspend keeps a finished frame alive, so it has to be destroyed here. With
            // a stack of parent and child, the child is popped and the loop resumes the parent in
            // the same step.
            h.destroy();
            e->stack.pop_back();
            e->top = e->stack.empty() ? Routine::Handle{} : e->stack.back();
            continue;  // the parent goes on at once
        }
        if (promise.wait == WaitKind::Child) {
            Routine::Handle child = promise.child;
            // Ownership of the child frame moves from the promise to the stack, which DestroyStack
            // frees.
            promise.child = {};
            e->stack.push_back(child);
            e->top = child;
            continue;
        }
        Arm(*e);
        return;
    }
    Entry& e = entries_[index];
    DestroyStack(e);
    e.dead = true;
    needsCompact_ = true;
}

void RoutineScheduler::Arm(Entry& e) {
    const auto& p = e.top.promise();
    e.wait = p.wait;
    if (e.wait == WaitKind::EndOfFrame) ++endOfFrameWaiters_;
    if (p.wait == WaitKind::Seconds) e.wakeTime = time_.time + p.seconds;
    // Armed in frame 10, a NextFrame or Until wait is first considered in frame 11, even if the
    // sequence step of frame 10 is still to come.
    e.wakeFrame = time_.frameCount + 1;
}

bool RoutineScheduler::IsDue(const Entry& e, bool endOfFrame) const {
    if (e.dead || e.running) return false;
    if (endOfFrame) return e.wait == WaitKind::EndOfFrame;
    switch (e.wait) {
        case WaitKind::NextFrame:
            return time_.frameCount >= e.wakeFrame;
        case WaitKind::Seconds:
            // With a wake time of 2.5, a clock at 2.4999995 already counts as due.
            return time_.time + kTimeSlack >= e.wakeTime;
        case WaitKind::Until: {
            const auto& p = e.top.promise();
            // The frame test comes first, so the predicate isn't called again in the frame that
            // armed it.
            return time_.frameCount >= e.wakeFrame && p.until && p.until();
        }
        case WaitKind::Operation: {
            const auto& p = e.top.promise();
            return !p.operation || p.operation->IsDone();
        }
        case WaitKind::EndOfFrame:
        case WaitKind::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::RunDue() {
    ++iterating_;
    // The count is fixed up front: sequences started during the walk have already run to their
    // first wait and are looked at in the next step.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (IsDue(entries_[i], false)) Advance(i);
    const std::size_t m = calls_.size();
    for (std::size_t i = 0; i < m; ++i) {
        // Each Call has its own heap block, so this reference survives a call that schedules more
        // and makes calls_ grow. Calls run in the order they were scheduled, not by due time.
        Call& c = *calls_[i];
        if (c.dead || time_.time + kTimeSlack < c.due) continue;
        // Marked before it runs, so HasScheduled no longer counts it and a call that schedules
        // itself again adds a separate item.
        c.dead = true;
        needsCompact_ = true;
        c.call();
    }
    --iterating_;
    CompactIfIdle();
}

double RoutineScheduler::SecondsUntilNextTimedWake() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_)
        if (!e.dead && !e.running && e.wait == WaitKind::Seconds)
            next = std::min(next, e.wakeTime - time_.time);
    for (const auto& c : calls_)
        if (!c->dead) next = std::min(next, c->due - time_.time);
    // Overdue items clamp to 0: at time 10, a call due at 9.9 gives -0.1 and so 0. Infinity passes
    // through.
    return std::max(0.0, next);
}

void RoutineScheduler::RunEndOfFrame() {
    if (endOfFrameWaiters_ == 0) return;
    // Reset before the walk, since Arm counts new waits during it. Stopping a waiter doesn't lower
    // the count, so it may be too high, which costs one idle walk.
    endOfFrameWaiters_ = 0;  // the ones that wait again re-arm
    ++iterating_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (IsDue(entries_[i], true)) Advance(i);
    --iterating_;
    CompactIfIdle();
}

template <class Match>
void RoutineScheduler::StopWhere(const Match& match) {
    for (auto& e : entries_) {
        if (e.dead || !match(e)) continue;
        e.dead = true;
        // A running sequence is inside its own resume; Advance frees it.
        if (!e.running) DestroyStack(e);
        needsCompact_ = true;
    }
    CompactIfIdle();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    StopWhere([&](const Entry& e) { return e.id == handle.id; });
}

void RoutineScheduler::StopAll(const Component& owner) {
    StopWhere([&](const Entry& e) { return e.owner == &owner; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::Schedule(Component& owner, std::function<void()> call, double seconds,
                                std::uint64_t key) {
    // A negative delay counts as zero: -2 at time 10 is due at 10.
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
    CompactIfIdle();
}

bool RoutineScheduler::HasScheduled(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const auto& c) { return !c->dead && c->owner == &owner; });
}

void RoutineScheduler::CompactIfIdle() {
    if (iterating_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::Compact() {
    needsCompact_ = false;
    std::erase_if(entries_, [](Entry& e) {
        if (!e.dead) return false;
        // Has no effect on an entry whose stack was already emptied.
        DestroyStack(e);
        return true;
    });
    std::erase_if(calls_, [](const auto& c) { return c->dead; });
}

}  // namespace engine
