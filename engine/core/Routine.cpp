#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace {
RoutineTask& TaskOf(Routine::Handle routine) {
    return *routine.promise().Task;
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
    return task.Scheduler->StartChild(&task, Child);
}

bool Coroutine::IsRunning() const {
    return _task && _task->InUse && _task->Generation == _generation && !_task->Stopped;
}

bool Coroutine::Awaiter::await_ready() const noexcept {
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
void SuspendOnCondition(Routine::Handle routine, bool (*check)(void*), void* context) {
    RoutineTask& task = TaskOf(routine);
    task.Scheduler->ParkOnCondition(&task, check, context);
}
}  // namespace detail

}  // namespace engine
