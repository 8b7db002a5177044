#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace {
RoutineTask& TaskOf(Routine::Handle routine) {
    return *routine.promise().task;
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineTask& task = TaskOf(parent);
    return task.scheduler->StartChild(&task, child);
}

bool Coroutine::IsRunning() const {
    return _task && _task->inUse && _task->generation == _generation && !_task->stopped;
}

bool Coroutine::Awaiter::await_ready() const noexcept {
    return !Coroutine(awaited, generation).IsRunning();
}

bool Coroutine::Awaiter::await_suspend(Routine::Handle waiting) {
    RoutineTask& task = TaskOf(waiting);
    return task.scheduler->AwaitTask(&task, awaited, generation);
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.scheduler->ParkForSeconds(&task, seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.scheduler->ParkForSeconds(&task, seconds, true);
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.scheduler->Park(&task, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.scheduler->Park(&task, RoutineWait::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle routine) const {
    RoutineTask& task = TaskOf(routine);
    task.scheduler->Park(&task, RoutineWait::FixedStep);
}

namespace detail {
void SuspendOnCondition(Routine::Handle routine, bool (*check)(void*), void* context) {
    RoutineTask& task = TaskOf(routine);
    task.scheduler->ParkOnCondition(&task, check, context);
}
}  // namespace detail

}  // namespace engine
