#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneEvent.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnHit(int amount) { log->push_back(name + ":" + std::to_string(amount)); }
};

TEST(Event, RaiseCallsTheListenersPresentWhenItBegan) {
    std::vector<std::string> log;
    Event<int> event;
    event.Raise(1);  // no listeners: nothing happens
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    event.AddListener(&a, &Listener::OnHit);
    event.AddListener([&](int amount) {
        log.push_back("lambda:" + std::to_string(amount));
        event.RemoveListener(&b, &Listener::OnHit);
        event.AddListener(&a, &Listener::OnHit);
    });
    event.AddListener(&b, &Listener::OnHit);
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "lambda:2", "b:2"}));
    log.clear();
    event.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "lambda:3", "a:3"}));
}

TEST(Event, RemoveTakesTheMostRecentMatchingListener) {
    std::vector<std::string> log;
    Event<int> event;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    event.AddListener(&a, &Listener::OnHit);
    event.AddListener(&b, &Listener::OnHit);
    event.AddListener(&a, &Listener::OnHit);
    EXPECT_TRUE(event.RemoveListener(&a, &Listener::OnHit));
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    const ListenerId id = event.AddListener([&](int) { log.push_back("lambda"); });
    EXPECT_TRUE(event.RemoveListener(id));
    EXPECT_FALSE(event.RemoveListener(id));
    EXPECT_EQ(event.Count(), 2);
}

class Door : public Behaviour {
public:
    int opened = 0;
    int lastCode = -1;
    void Open() { ++opened; }
    void Unlock(int code) { lastCode = code; }
    void OnKilled(int) { ++opened; }
};

TEST(Event, ListenersOfDestroyedComponentsAreSkipped) {
    TestWorld world;
    Event<int> event;
    Door* door = world.CreateObject("door")->AddComponent<Door>();
    event.AddListener(door, &Door::OnKilled);
    event.Raise(1);
    EXPECT_EQ(door->opened, 1);
    Object::DestroyImmediate(door->GetGameObject());
    event.Raise(2);  // would touch freed memory without the liveness check (the sanitizer run sees it)
    world.Step();
    event.Raise(3);
}

TEST(Event, RemovingAComponentsListenerLeavesItsHandlesIntact) {
    TestWorld world;
    Event<int> event;
    Door* door = world.CreateObject("door")->AddComponent<Door>();
    for (int i = 0; i < 3; ++i) {
        event.AddListener(door, &Door::OnKilled);
        EXPECT_TRUE(event.RemoveListener(door, &Door::OnKilled));
    }
    const Ref<Door> handle(door);
    Object::DestroyImmediate(door->GetGameObject());  // freed handle blocks show under the sanitizer run
    EXPECT_FALSE(handle);
}

TEST(SceneEvent, ContentListenersCallMethodsByNameWithConstantOrEventValues) {
    TestWorld world;
    Registry::Instance().Component<Door>("Door").Method("Open", &Door::Open).Method("Unlock", &Door::Unlock);
    Door* door = world.CreateObject("door")->AddComponent<Door>();
    GameObject* lamp = world.CreateObject("lamp");
    SceneEvent<int> event;
    event.Persistent.push_back({door, "Open", {}, false});
    event.Persistent.push_back({door, "Unlock", 42, true});
    event.Persistent.push_back({lamp, "SetActive", false, true});
    int seen = 0;
    event.AddListener([&](int value) { seen = value; });
    event.Invoke(7);
    EXPECT_EQ(door->opened, 1);
    EXPECT_EQ(door->lastCode, 42);
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_EQ(seen, 7);

    SceneEvent<int> dynamic;
    dynamic.Persistent.push_back({door, "Unlock", {}, false});
    dynamic.Invoke(9);
    EXPECT_EQ(door->lastCode, 9);
    dynamic.Persistent.push_back({door, "Missing", {}, false});
    dynamic.Invoke(1);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "door has no method Missing"));
}

}  // namespace
}  // namespace engine
