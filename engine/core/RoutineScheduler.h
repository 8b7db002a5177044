#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class RoutineScheduler;

enum class RoutineWait { None, NextFrame, GameTime, RealTime, Condition, FixedStep, EndOfFrame, Routine };

// One running routine. Pooled and reused; handles compare generations to stay safe.
struct RoutineTask {
    RoutineScheduler* Scheduler = nullptr;
    Routine::Handle Handle;
    Component* Owner = nullptr;
    // The routine waiting for this one to finish, if any.
    RoutineTask* AwaitedBy = nullptr;
    uint32_t AwaitedByGeneration = 0;
    uint32_t Generation = 0;
    RoutineWait Wait = RoutineWait::None;
    double WakeTime = 0.0;
    int64_t QueuedAt = 0;
    bool (*Check)(void*) = nullptr;
    void* CheckContext = nullptr;
    bool InUse = false;
    bool Running = false;
    bool Stopped = false;
};

// What the scheduler needs from its engine: clocks, and a guard around every routine step.
class RoutineHost {
public:
    virtual ~RoutineHost() = default;
    virtual double GameTime() const = 0;
    virtual double RealTime() const = 0;
    virtual int64_t FrameCount() const = 0;
    virtual int64_t FixedStepCount() const = 0;
    // The host's callback depth, raised for the length of every routine step, and the call that
    // follows each step (removals asked for inside it take effect then).
    virtual int& StepDepth() = 0;
    virtual void StepEnded() = 0;
    virtual void ReportRoutineError(const Component* owner, std::exception_ptr error) = 0;
};

// Runs the timed routines of all components: starts them, parks them by what they wait for and
// resumes them at their place in the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(RoutineHost& host);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    Coroutine Start(Component* owner, Routine routine);
    void Stop(const Coroutine& routine);
    void StopAll(const Component* owner);

    // Frame step 7: next-frame, game-time, real-time and condition waits.
    void ResumeFrameWaits();
    // After each physics step.
    void ResumeFixedWaits();
    // After rendering.
    void ResumeEndOfFrameWaits();

    int RunningCount() const { return _running; }

    // Used by the awaiters.
    void Park(RoutineTask* task, RoutineWait wait, double wakeTime = 0.0);
    void ParkForSeconds(RoutineTask* task, float seconds, bool realtime);
    void ParkOnCondition(RoutineTask* task, bool (*check)(void*), void* context);
    bool StartChild(RoutineTask* parent, Routine::Handle child);
    bool AwaitTask(RoutineTask* waiting, RoutineTask* awaited, uint32_t generation);

private:
    struct Entry {
        RoutineTask* Task;
        uint32_t Generation;
    };

    RoutineTask* Acquire(Component* owner, Routine::Handle handle);
    void Free(RoutineTask* task);
    // Resumes a task, then whatever was waiting for it, as long as they finish.
    void Resume(RoutineTask* task);
    void Stop(RoutineTask* task);
    // The host's clocks as a pass over a wait list reads them.
    struct Clocks {
        int64_t Frame;
        double GameTime;
        double RealTime;
    };
    static bool IsReady(const RoutineTask& task, const Clocks& clocks);
    // The routine waiting for `task`, if it is still running.
    static RoutineTask* Waiter(const RoutineTask& task);
    static bool IsCurrent(const Entry& entry) {
        return entry.Task->InUse && entry.Task->Generation == entry.Generation && !entry.Task->Stopped;
    }
    void ResumeList(std::vector<Entry>& list, bool checkReady);

    RoutineHost& _host;
    std::vector<std::unique_ptr<RoutineTask>> _pool;
    std::vector<RoutineTask*> _free;
    std::vector<Entry> _frameWaits;
    std::vector<Entry> _fixedWaits;
    std::vector<Entry> _endOfFrameWaits;
    std::vector<Entry> _resuming;
    int _running = 0;
};

}  // namespace engine
