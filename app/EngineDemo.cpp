// A small headless run of the engine that prints what happens: objects are created, a routine
// spawns copies of a template on a timer, the copies fall and are removed, and the frame loop
// reports its clock. The play command runs it until the game itself exists.

#include <cstdio>
#include <string>

#include "app/ToolCommandLine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace {

using namespace engine;

// Moves its object straight down at a steady speed and destroys it once its height is zero or
// less. At the demo's speed of 1.5, a fall from height 2 takes 2 / 1.5 = 1.33 s, about 80 frames.
class Faller : public Behaviour {
public:
    float speed = 2.0f;

    void Start() override {
        std::printf("  %s starts at height %.1f\n", GetName().c_str(), GetTransform()->Position().y);
    }
    void Update() override {
        GetTransform()->Translate({0.0f, -speed * Time::DeltaTime(), 0.0f});
        if (GetTransform()->Position().y <= 0.0f) {
            std::printf("  %s reached the ground at t=%.2fs and is removed\n", GetName().c_str(),
                        Time::TimeSinceStart());
            Destroy(GetGameObject());
        }
    }
};

class Spawner : public Behaviour {
public:
    // Has to be set before the routine runs, since SpawnAll dereferences it directly; main sets it
    // before the first Tick.
    Ref<GameObject> crateTemplate;
    int count = 3;

    void Start() override { StartCoroutine(SpawnAll()); }

private:
    // A coroutine: each pass makes one copy, then gives control back to the engine for half a
    // second. The wait follows the last copy as well, so the closing line is printed half a second
    // after it.
    Routine SpawnAll() {
        for (int i = 0; i < count; ++i) {
            // Copies stand one unit apart along x, starting at 0, and all begin at height 2.
            GameObject* copy =
                Instantiate(*crateTemplate, {static_cast<float>(i), 2.0f, 0.0f}, QuaternionIdentity());
            copy->SetName(Format("crate {0}", i + 1));
            std::printf("t=%.2fs spawned %s\n", Time::TimeSinceStart(), copy->GetName().c_str());
            co_await WaitForSeconds{0.5f};
        }
        std::printf("t=%.2fs spawner done\n", Time::TimeSinceStart());
    }
};

}  // namespace

int main(int argc, char** argv) {
    ToolCommandLine commandLine("engine-demo",
                                "A small headless run of the engine core that prints what it does.");
    // The default is 180 / 60 = 3 seconds. The third crate appears at about 1 s and lands about
    // 1.33 s later, so the whole demo fits.
    int frames = 180;
    commandLine.Options()
        .add_option("--frames", frames, "Frames of 1/60 s to run")
        ->check(CLI::Range(1, 1 << 20));
    commandLine.AddContentOption();
    // Parse returns an exit code when the program should stop here, and nothing when it should go
    // on.
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    Registry::Instance().Component<Faller>("Faller").Field("speed", &Faller::speed);
    Registry::Instance()
        .Component<Spawner>("Spawner")
        .Field("crateTemplate", &Spawner::crateTemplate)
        .Field("count", &Spawner::count);

    Engine engine;
    GameObject* crateTemplate = engine.CreateTemplate("crate");
    crateTemplate->AddComponent<Faller>()->speed = 1.5f;

    Spawner* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
    spawner->crateTemplate = crateTemplate;
    std::printf("engine demo: one spawner, a crate template, 60 frames per second\n");

    const float frameTime = 1.0f / 60.0f;
    for (int frame = 0; frame < frames; ++frame) engine.Tick(frameTime);
    std::printf("after %lld frames (%.2fs): %d objects left, %d routines running, %d errors logged\n",
                static_cast<long long>(Time::FrameCount()), Time::TimeSinceStart(), engine.ObjectCount(),
                engine.Routines().RunningCount(), Log::Count(LogLevel::Error));
    // One logged error is enough to make the exit code 1, so a script can use the demo as a check.
    return Log::Count(LogLevel::Error) == 0 ? 0 : 1;
}
