#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routines/routine.h"

namespace engine {

class Component;
struct Time;

/// Runs the timed sequences and delayed calls of one world. Starting one
/// may allocate; the frame step only walks and compacts vectors in place, so
/// a frame in which nothing starts allocates nothing.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine and runs it at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    /// Sequences still running (tests, benchmarks).
    std::size_t RunningCount() const;

    void Schedule(Component& owner, std::function<void()> call, double seconds, std::uint64_t key);
    void Cancel(const Component& owner, std::uint64_t key);  // key 0: every call
    bool HasScheduled(const Component& owner) const;

    /// The frame's sequence step: resumes what is due, then runs due calls.
    void RunDue();
    /// Resumes the sequences waiting for the end of the frame.
    void RunEndOfFrame();
    /// Game seconds until the next sequence waiting a number of seconds, or
    /// the next delayed call, is due (0 when one is due now); infinity when
    /// none waits. Sequences waiting for a frame, a condition or an
    /// operation are not counted: they have no time to wait for.
    double SecondsUntilNextTimedWake() const;

  private:
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        std::vector<Routine::Handle> stack;   // outermost first
        Routine::Handle top;                  // stack.back(), kept at hand for the frame walk
        WaitKind wait = WaitKind::NextFrame;  // copy of the innermost promise's wish
        double wakeTime = 0;
        std::uint64_t wakeFrame = 0;
        bool dead = false;
        bool running = false;
    };
    struct Call {
        Component* owner;
        std::function<void()> call;
        double due;
        std::uint64_t key;
        bool dead;
    };

    // Resumes the innermost coroutine until the entry waits again or ends.
    // By index: a resumed sequence may start others, which may move entries.
    void Advance(std::size_t index);
    bool IsDue(const Entry& e, bool endOfFrame) const;
    void Arm(Entry& e);
    void Compact();
    // Compacts unless a walk over the entries is in progress.
    void CompactIfIdle();
    template <class Match>
    void StopWhere(const Match& match);
    static void DestroyStack(Entry& e);

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<Call>> calls_;
    std::uint64_t nextId_ = 1;
    int iterating_ = 0;
    int endOfFrameWaiters_ = 0;  // so frames without such waits skip the walk
    bool needsCompact_ = false;
};

}  // namespace engine
