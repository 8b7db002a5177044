/*
 * Recycles coroutine frames through free lists and passes suspended routines to their scheduler.
 * The awaiters that suspend share one path: the handle's promise leads to its RoutineTask, whose
 * Scheduler parks the task, starts a child or waits for another task. Routine owns its coroutine
 * frame and destroys it, while Coroutine merely observes a task and can outlast the run it refers
 * to.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <new>

#include "engine/core/AddressSanitizer.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace {
// Task is followed unchecked, so it must be set before the routine first suspends on one of these
// awaiters.
RoutineTask& TaskOf(Routine::Handle routine) {
    return *routine.promise().Task;
}

constexpr std::size_t FRAME_GRAIN = 64;
// Frames up to 2 KiB are kept; larger ones go back to the heap.
constexpr std::size_t KEPT_SIZES = 32;

// The link lives in the unused frame's own bytes, so the lists need no memory of their own.
struct FreeFrame {
    FreeFrame* Next;
};
// One set per thread needs no locking; a frame joins the list of the thread that frees it.
thread_local FreeFrame* freeFrames[KEPT_SIZES] = {};

// Rounds up to whole grains: 64 bytes give 1, 65 give 2.
std::size_t SizeClass(std::size_t size) {
    return std::max<std::size_t>(1, (size + FRAME_GRAIN - 1) / FRAME_GRAIN);
}

// The sanitizers must see every frame's own life, so they get plain heap frames.
constexpr bool KEEP_FRAMES = !ADDRESS_SANITIZED;

// Every kept size starts with a few frames (more of the small ones, which many routines share), so
// that the first routines of a size started mid-match take none from the heap either.
constexpr std::size_t SMALL_SIZES = 8;
constexpr int WARM_SMALL_FRAMES = 16;
constexpr int WARM_FRAMES = 4;
struct FrameWarmUp {
    FrameWarmUp() {
        if (!KEEP_FRAMES) return;
        for (std::size_t kind = 1; kind < KEPT_SIZES; ++kind) {
            const int count = kind <= SMALL_SIZES ? WARM_SMALL_FRAMES : WARM_FRAMES;
            for (int i = 0; i < count; ++i) {
                auto* frame = static_cast<FreeFrame*>(::operator new(kind* FRAME_GRAIN));
                frame->Next = freeFrames[kind];
                freeFrames[kind] = frame;
            }
        }
    }
};
// Runs during static initialisation and fills the lists of that thread alone; other threads start
// with empty ones.
const FrameWarmUp WARM_UP;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t kind = SizeClass(size);
    if (!KEEP_FRAMES || kind >= KEPT_SIZES) return ::operator new(size);
    if (FreeFrame* frame = freeFrames[kind]) {
        freeFrames[kind] = frame->Next;
        return frame;
    }
    // Allocates the whole class size, not just size: a 100-byte frame takes 128 bytes, so a later
    // 120-byte frame can reuse it.
    return ::operator new(kind* FRAME_GRAIN);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    // size must be the value operator new received, so that both pick the same list or both use
    // the heap.
    const std::size_t kind = SizeClass(size);
    if (!KEEP_FRAMES || kind >= KEPT_SIZES) {
        ::operator delete(frame);
        return;
    }
    auto* kept = static_cast<FreeFrame*>(frame);
    kept->Next = freeFrames[kind];
    freeFrames[kind] = kept;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        // Emptying other leaves one owner, so the frame is destroyed once.
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineTask& task = TaskOf(parent);
    // By the language's rules, false resumes the parent at once and true leaves it suspended.
    return task.Scheduler->StartChild(&task, Child);
}

bool Coroutine::IsRunning() const {
    // The generation tells runs of a reused task apart: a handle from generation 3 reads as
    // finished once the task is at 4.
    return _task && _task->InUse && _task->Generation == _generation && !_task->Stopped;
}

bool Coroutine::Awaiter::await_ready() const noexcept {
    // A coroutine that has already ended is not waited for; the caller goes straight on.
    return !Coroutine(Awaited, Generation).IsRunning();
}

bool Coroutine::Awaiter::await_suspend(Routine::Handle waiting) {
    RoutineTask& task = TaskOf(waiting);
    return task.Scheduler->AwaitTask(&task, Awaited, Generation);
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.Scheduler->ParkForSeconds(&task, Seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.Scheduler->ParkForSeconds(&task, Seconds, true);
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.Scheduler->Park(&task, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.Scheduler->Park(&task, RoutineWait::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.Scheduler->Park(&task, RoutineWait::FixedStep);
}

namespace detail {
// The plain function pointer and void* context let callers with different condition types share
// this one function.
void SuspendOnCondition(Routine::Handle routine, bool (*check)(void*), void* context) {
    RoutineTask& task = TaskOf(routine);
    task.Scheduler->ParkOnCondition(&task, check, context);
}
}  // namespace detail

}  // namespace engine
