/*
 * Drives coroutines from one wait to the next, keeping one pooled task record for each. A started
 * routine runs at once to its first suspension; an awaiter then parks its task in one of three
 * lists, or links it to the routine it awaits. The three passes at the end take over those lists
 * and resume what is due, and a finished routine hands control straight to its waiter. List
 * entries carry the task's generation, so entries of a freed task are skipped when a pass meets
 * them instead of being searched for and erased.
 */
#include "engine/core/RoutineScheduler.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/ScopedCount.h"
#include "engine/core/ScopedFlag.h"

namespace engine {

RoutineScheduler::RoutineScheduler(RoutineHost& host) : _host(host) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : _pool) {
        if (task->InUse) task->Handle.destroy();
    }
}

RoutineTask* RoutineScheduler::Acquire(Component* owner, Routine::Handle handle) {
    RoutineTask* task;
    if (_free.empty()) {
        _pool.push_back(std::make_unique<RoutineTask>());
        // Room for every task to be free at once: freeing one never grows the list.
        _free.reserve(_pool.size());
        task = _pool.back().get();
        task->Scheduler = this;
    } else {
        task = _free.back();
        _free.pop_back();
    }
    task->Handle = handle;
    task->Owner = owner;
    task->AwaitedBy = nullptr;
    task->Wait = RoutineWait::None;
    task->InUse = true;
    task->Running = false;
    task->Stopped = false;
    // Awaiters are given just the coroutine handle; this pointer in its promise leads back to the
    // task.
    handle.promise().Task = task;
    ++owner->_routineCount;
    ++_running;
    return task;
}

void RoutineScheduler::Free(RoutineTask* task) {
    task->Handle.destroy();
    task->Handle = {};
    --task->Owner->_routineCount;
    --_running;
    // Makes older list entries stale: one queued with generation 4 no longer matches once the
    // record stands at 5, even if the record is reused.
    ++task->Generation;
    task->InUse = false;
    // Whoever awaited a routine that was stopped carries on in the next frame.
    if (RoutineTask* waiting = Waiter(*task)) Park(waiting, RoutineWait::NextFrame);
    task->AwaitedBy = nullptr;
    _free.push_back(task);
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) throw std::logic_error("started an empty routine");
    RoutineTask* task = Acquire(owner, handle);
    // Taken before the first step, because a routine that finishes in that step is freed and its
    // generation moves on. The caller must get the generation that was started.
    const Coroutine result(task, task->Generation);
    Resume(task);
    return result;
}

// Follows a chain of awaiting routines in a loop rather than by recursion, so a long chain of
// finishing routines doesn't deepen the call stack.
void RoutineScheduler::Resume(RoutineTask* task) {
    while (task) {
        Entry next{nullptr, 0};
        {
            const ScopedCount depth(_host.StepDepth());
            task->Wait = RoutineWait::None;
            {
                const ScopedFlag running(task->Running);
                task->Handle.resume();
            }
            // A routine that threw has also reached its final suspension, so after the report it
            // counts as done and its waiter carries on.
            if (std::exception_ptr error = std::exchange(task->Handle.promise().Error, nullptr)) {
                _host.ReportRoutineError(task->Owner, error);
            }
            if (task->Handle.done()) {
                if (RoutineTask* waiting = Waiter(*task)) next = {waiting, waiting->Generation};
                // Cleared so that Free doesn't park the waiter for the next frame; the loop
                // resumes it in this one.
                task->AwaitedBy = nullptr;
                Free(task);
            } else if (task->Stopped) {
                Free(task);
            }
        }
        // Called after the depth guard has closed. The host may stop the waiter here, which is why
        // its generation is checked again below.
        _host.StepEnded();
        task = next.Task && IsCurrent(next) ? next.Task : nullptr;
    }
}

void RoutineScheduler::Stop(RoutineTask* task) {
    if (!task->InUse || task->Stopped) return;
    task->Stopped = true;
    // A routine that stops itself is freed once its step returns.
    if (!task->Running) Free(task);
}

void RoutineScheduler::Stop(const Coroutine& routine) {
    if (RoutineTask* task = routine.Task()) Stop(task);
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Acquire and Free keep this count, so an owner without routines costs no walk through the
    // pool.
    if (owner->_routineCount == 0) return;
    for (auto& task : _pool) {
        if (task->InUse && task->Owner == owner) Stop(task.get());
    }
}

void RoutineScheduler::Park(RoutineTask* task, RoutineWait wait, double wakeTime) {
    task->Wait = wait;
    task->WakeTime = wakeTime;
    const Entry entry{task, task->Generation};
    switch (wait) {
        case RoutineWait::FixedStep:
            task->QueuedAt = _host.FixedStepCount();
            _fixedWaits.push_back(entry);
            break;
        case RoutineWait::EndOfFrame:
            _endOfFrameWaits.push_back(entry);
            break;
        // Kept in no list: the end of the awaited routine wakes this one.
        case RoutineWait::Routine:
        case RoutineWait::None:
            break;
        default:
            // The frame stamp keeps a task parked before or during this frame's pass from being
            // resumed in the same frame.
            task->QueuedAt = _host.FrameCount();
            _frameWaits.push_back(entry);
            break;
    }
}

// Gives null when nobody waits, or when the waiter has been stopped, freed or had its record
// reused since it began waiting.
RoutineTask* RoutineScheduler::Waiter(const RoutineTask& task) {
    RoutineTask* waiting = task.AwaitedBy;
    if (!waiting || !waiting->InUse || waiting->Generation != task.AwaitedByGeneration) return nullptr;
    return waiting->Stopped ? nullptr : waiting;
}

// Turns the delay into a fixed deadline: 2.5 seconds asked for at game time 10 wake in the first
// frame pass that reads 12.5 or more.
void RoutineScheduler::ParkForSeconds(RoutineTask* task, float seconds, bool realtime) {
    if (realtime) {
        Park(task, RoutineWait::RealTime, _host.RealTime() + seconds);
    } else {
        Park(task, RoutineWait::GameTime, _host.GameTime() + seconds);
    }
}

// The context must live as long as the wait. Entries of freed tasks are dropped before the check
// is called, so a context inside a destroyed routine isn't read.
void RoutineScheduler::ParkOnCondition(RoutineTask* task, bool (*check)(void*), void* context) {
    task->Check = check;
    task->CheckContext = context;
    Park(task, RoutineWait::Condition);
}

// Returns whether the parent stays suspended. False lets it go on at once, without passing through
// a wait list, because the child ended in its first step.
bool RoutineScheduler::StartChild(RoutineTask* parent, Routine::Handle child) {
    RoutineTask* task = Acquire(parent->Owner, child);
    task->AwaitedBy = parent;
    task->AwaitedByGeneration = parent->Generation;
    parent->Wait = RoutineWait::Routine;
    // The child runs to its first wait inside the parent's step; the parent stays marked as
    // running so that a stop from inside the child waits until the parent's step returns.
    {
        const ScopedFlag running(task->Running);
        child.resume();
    }
    if (std::exception_ptr error = std::exchange(child.promise().Error, nullptr)) {
        _host.ReportRoutineError(task->Owner, error);
    }
    const bool ended = child.done() || task->Stopped;
    if (ended) {
        task->AwaitedBy = nullptr;
        Free(task);
    }
    // A stopped parent must not run on. It stays suspended, and Resume frees it when control
    // returns there.
    if (parent->Stopped) return true;
    return !ended;
}

bool RoutineScheduler::AwaitTask(RoutineTask* waiting, RoutineTask* awaited, uint32_t generation) {
    // False means there is nothing left to wait for, so the caller continues without suspending.
    if (!awaited->InUse || awaited->Generation != generation || awaited->Stopped) return false;
    if (Waiter(*awaited)) throw std::logic_error("a routine can be awaited by one routine only");
    awaited->AwaitedBy = waiting;
    awaited->AwaitedByGeneration = waiting->Generation;
    waiting->Wait = RoutineWait::Routine;
    return true;
}

bool RoutineScheduler::IsReady(const RoutineTask& task, const Clocks& clocks) {
    // Parked in frame 20, a task is refused in frame 20 and considered from frame 21 on, even with
    // a wait of 0 seconds.
    if (task.QueuedAt >= clocks.Frame) return false;
    switch (task.Wait) {
        case RoutineWait::GameTime:
            return clocks.GameTime >= task.WakeTime;
        case RoutineWait::RealTime:
            return clocks.RealTime >= task.WakeTime;
        case RoutineWait::Condition:
            return task.Check(task.CheckContext);
        default:
            return true;
    }
}

void RoutineScheduler::ResumeList(std::vector<Entry>& list, bool checkReady) {
    if (list.empty()) return;
    // Routines parked while this pass runs wait for the next pass.
    _resuming.swap(list);
    // Routines resumed here cannot move the clocks.
    const Clocks clocks{_host.FrameCount(), _host.GameTime(), _host.RealTime()};
    for (size_t i = 0; i < _resuming.size(); ++i) {
        // Copied, since the routine resumed below may park again and change the lists.
        const Entry entry = _resuming[i];
        if (!IsCurrent(entry)) continue;
        bool ready = true;
        if (checkReady) {
            // A predicate runs outside its coroutine, so the promise can't catch what it throws.
            // The error is reported and the routine stopped, and the pass goes on with the others.
            try {
                ready = IsReady(*entry.Task, clocks);
            } catch (...) {
                _host.ReportRoutineError(entry.Task->Owner, std::current_exception());
                Stop(entry.Task);
                continue;
            }
        }
        if (ready) {
            Resume(entry.Task);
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
    // No readiness check: whatever is in the list when the pass begins is resumed.
    ResumeList(_fixedWaits, false);
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ResumeList(_endOfFrameWaits, false);
}

}  // namespace engine
