#include "engine/core/RoutineScheduler.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/ScopedCount.h"
#include "engine/core/ScopedFlag.h"

namespace engine {

RoutineScheduler::RoutineScheduler(RoutineHost& host) : _host(host) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : _pool) {
        if (task->inUse) task->handle.destroy();
    }
}

RoutineTask* RoutineScheduler::Acquire(Component* owner, Routine::Handle handle) {
    RoutineTask* task;
    if (_free.empty()) {
        _pool.push_back(std::make_unique<RoutineTask>());
        task = _pool.back().get();
        task->scheduler = this;
    } else {
        task = _free.back();
        _free.pop_back();
    }
    task->handle = handle;
    task->owner = owner;
    task->awaitedBy = nullptr;
    task->wait = RoutineWait::None;
    task->inUse = true;
    task->running = false;
    task->stopped = false;
    handle.promise().task = task;
    ++owner->_routineCount;
    ++_running;
    return task;
}

void RoutineScheduler::Free(RoutineTask* task) {
    task->handle.destroy();
    task->handle = {};
    --task->owner->_routineCount;
    --_running;
    ++task->generation;
    task->inUse = false;
    // Whoever awaited a routine that was stopped carries on in the next frame.
    if (RoutineTask* waiting = Waiter(*task)) Park(waiting, RoutineWait::NextFrame);
    task->awaitedBy = nullptr;
    _free.push_back(task);
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) throw std::logic_error("started an empty routine");
    RoutineTask* task = Acquire(owner, handle);
    const Coroutine result(task, task->generation);
    Resume(task);
    return result;
}

void RoutineScheduler::Resume(RoutineTask* task) {
    while (task) {
        Entry next{nullptr, 0};
        {
            const ScopedCount depth(_host.StepDepth());
            task->wait = RoutineWait::None;
            {
                const ScopedFlag running(task->running);
                task->handle.resume();
            }
            if (std::exception_ptr error = std::exchange(task->handle.promise().error, nullptr)) {
                _host.ReportRoutineError(task->owner, error);
            }
            if (task->handle.done()) {
                if (RoutineTask* waiting = Waiter(*task)) next = {waiting, waiting->generation};
                task->awaitedBy = nullptr;
                Free(task);
            } else if (task->stopped) {
                Free(task);
            }
        }
        _host.StepEnded();
        task = next.task && IsCurrent(next) ? next.task : nullptr;
    }
}

void RoutineScheduler::Stop(RoutineTask* task) {
    if (!task->inUse || task->stopped) return;
    task->stopped = true;
    // A routine that stops itself is freed once its step returns.
    if (!task->running) Free(task);
}

void RoutineScheduler::Stop(const Coroutine& routine) {
    if (RoutineTask* task = routine.Task()) Stop(task);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (owner->_routineCount == 0) return;
    for (auto& task : _pool) {
        if (task->inUse && task->owner == owner) Stop(task.get());
    }
}

void RoutineScheduler::Park(RoutineTask* task, RoutineWait wait, double wakeTime) {
    task->wait = wait;
    task->wakeTime = wakeTime;
    const Entry entry{task, task->generation};
    switch (wait) {
        case RoutineWait::FixedStep:
            task->queuedAt = _host.FixedStepCount();
            _fixedWaits.push_back(entry);
            break;
        case RoutineWait::EndOfFrame:
            _endOfFrameWaits.push_back(entry);
            break;
        case RoutineWait::Routine:
        case RoutineWait::None:
            break;
        default:
            task->queuedAt = _host.FrameCount();
            _frameWaits.push_back(entry);
            break;
    }
}

RoutineTask* RoutineScheduler::Waiter(const RoutineTask& task) {
    RoutineTask* waiting = task.awaitedBy;
    if (!waiting || !waiting->inUse || waiting->generation != task.awaitedByGeneration) return nullptr;
    return waiting->stopped ? nullptr : waiting;
}

void RoutineScheduler::ParkForSeconds(RoutineTask* task, float seconds, bool realtime) {
    if (realtime) {
        Park(task, RoutineWait::RealTime, _host.RealTime() + seconds);
    } else {
        Park(task, RoutineWait::GameTime, _host.GameTime() + seconds);
    }
}

void RoutineScheduler::ParkOnCondition(RoutineTask* task, bool (*check)(void*), void* context) {
    task->check = check;
    task->checkContext = context;
    Park(task, RoutineWait::Condition);
}

bool RoutineScheduler::StartChild(RoutineTask* parent, Routine::Handle child) {
    RoutineTask* task = Acquire(parent->owner, child);
    task->awaitedBy = parent;
    task->awaitedByGeneration = parent->generation;
    parent->wait = RoutineWait::Routine;
    // The child runs to its first wait inside the parent's step; the parent stays marked as
    // running so that a stop from inside the child waits until the parent's step returns.
    {
        const ScopedFlag running(task->running);
        child.resume();
    }
    if (std::exception_ptr error = std::exchange(child.promise().error, nullptr)) {
        _host.ReportRoutineError(task->owner, error);
    }
    const bool ended = child.done() || task->stopped;
    if (ended) {
        task->awaitedBy = nullptr;
        Free(task);
    }
    if (parent->stopped) return true;
    return !ended;
}

bool RoutineScheduler::AwaitTask(RoutineTask* waiting, RoutineTask* awaited, uint32_t generation) {
    if (!awaited->inUse || awaited->generation != generation || awaited->stopped) return false;
    if (Waiter(*awaited)) throw std::logic_error("a routine can be awaited by one routine only");
    awaited->awaitedBy = waiting;
    awaited->awaitedByGeneration = waiting->generation;
    waiting->wait = RoutineWait::Routine;
    return true;
}

bool RoutineScheduler::IsReady(const RoutineTask& task) const {
    if (task.queuedAt >= _host.FrameCount()) return false;
    switch (task.wait) {
        case RoutineWait::GameTime:
            return _host.GameTime() >= task.wakeTime;
        case RoutineWait::RealTime:
            return _host.RealTime() >= task.wakeTime;
        case RoutineWait::Condition:
            return task.check(task.checkContext);
        default:
            return true;
    }
}

void RoutineScheduler::ResumeList(std::vector<Entry>& list, bool checkReady) {
    if (list.empty()) return;
    // Routines parked while this pass runs wait for the next pass.
    _resuming.swap(list);
    for (size_t i = 0; i < _resuming.size(); ++i) {
        const Entry entry = _resuming[i];
        if (!IsCurrent(entry)) continue;
        bool ready = true;
        if (checkReady) {
            try {
                ready = IsReady(*entry.task);
            } catch (...) {
                _host.ReportRoutineError(entry.task->owner, std::current_exception());
                Stop(entry.task);
                continue;
            }
        }
        if (ready) {
            Resume(entry.task);
        } else {
            list.push_back(entry);
        }
    }
    _resuming.clear();
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeList(_frameWaits, true);
}

void RoutineScheduler::ResumeFixedWaits() {
    ResumeList(_fixedWaits, false);
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ResumeList(_endOfFrameWaits, false);
}

}  // namespace engine
