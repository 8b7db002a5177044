#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

struct RoutineTask;

// A timed routine: a coroutine owned by a component. Game code writes member functions returning
// Routine and hands them to Component::StartCoroutine, or awaits one from another routine.
class Routine {
public:
    struct promise_type {
        RoutineTask* Task = nullptr;
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine inside another starts it on the same owner and resumes the awaiting
    // routine when it finishes.
    struct ChildAwaiter {
        Handle Child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// A handle to a started routine: can be stopped, tested, and awaited by another routine.
class Coroutine {
public:
    Coroutine() = default;
    Coroutine(RoutineTask* task, uint32_t generation) : _task(task), _generation(generation) {}

    bool IsRunning() const;
    RoutineTask* Task() const { return IsRunning() ? _task : nullptr; }

    struct Awaiter {
        RoutineTask* Awaited;
        uint32_t Generation;
        bool await_ready() const noexcept;
        bool await_suspend(Routine::Handle waiting);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{_task, _generation}; }

private:
    RoutineTask* _task = nullptr;
    uint32_t _generation = 0;
};

// Waits the given seconds of game time (scaled; frozen while the time scale is 0).
struct WaitForSeconds {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Waits the given seconds of unscaled time.
struct WaitForSecondsRealtime {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

namespace detail {
void SuspendOnCondition(Routine::Handle routine, bool (*check)(void*), void* context);
}

// Checks the predicate once a frame, from the next frame on, and resumes when it holds. The
// awaiter lives in the routine's frame, so waiting allocates nothing.
template <class Condition>
struct WaitUntil {
    Condition Predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) { detail::SuspendOnCondition(routine, &Check, this); }
    void await_resume() const noexcept {}
    static bool Check(void* self) { return static_cast<WaitUntil*>(self)->Predicate(); }
};
template <class Condition>
WaitUntil(Condition) -> WaitUntil<Condition>;

template <class Condition>
struct WaitWhile {
    Condition Predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) { detail::SuspendOnCondition(routine, &Check, this); }
    void await_resume() const noexcept {}
    static bool Check(void* self) { return !static_cast<WaitWhile*>(self)->Predicate(); }
};
template <class Condition>
WaitWhile(Condition) -> WaitWhile<Condition>;

}  // namespace engine
