#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include "engine/compat/std_compat.h"

#include "engine/base/pool.h"

namespace engine {

/// Something that finishes later (a web request, a scene load).
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

/// What a suspended sequence is waiting for. Awaiters only record the wish;
/// the scheduler turns it into a due time with its own clock.
enum class WaitKind : std::uint8_t {
    NextFrame,   // resumes in the next frame's sequence step
    Seconds,     // resumes once `seconds` of game time have passed
    EndOfFrame,  // resumes after drawing, in this frame
    Until,       // resumes in the first sequence step where `until()` is true
    Operation,   // resumes once `operation->IsDone()`
    Child,       // runs `child` to completion first, then resumes
};

/// A timed sequence: a C++20 coroutine started by Component::StartRoutine.
/// Inside it, co_await WaitSeconds{s}, NextFrame{}, EndOfFrame{},
/// WaitUntil{pred}, WaitFor{op}, or another Routine (which runs to its end
/// first). The sequence belongs to the component that started it and stops
/// when that component's object is deactivated or destroyed.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::NextFrame;
        double seconds = 0;
        std::function<bool()> until;
        const AsyncOperation* operation = nullptr;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        // Coroutine frames come from the small-object pools.
        static void* operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept {
            SmallObjectPool::Free(p, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside another runs it as a child.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent) {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = Release();
    }
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

struct WaitFor {
    const AsyncOperation& operation;
    bool await_ready() const { return operation.IsDone(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Operation;
        h.promise().operation = &operation;
    }
    void await_resume() const noexcept {}
};

/// Identifies one started sequence; 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
