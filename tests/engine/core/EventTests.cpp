#include <gtest/gtest.h>

#include <memory>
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

// A raise inside a raise sees the list as it was when the inner raise began; the outer one
// still calls what the inner one's listeners removed.
TEST(Event, ANestedRaiseSeesTheChangesMadeBeforeItBegan) {
    std::vector<std::string> log;
    Event<int> event;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    Listener c{&log, "c"};
    event.AddListener([&](int depth) {
        log.push_back("outer:" + std::to_string(depth));
        if (depth > 0) return;
        event.RemoveListener(&b, &Listener::OnHit);
        event.AddListener(&c, &Listener::OnHit);
        event.Raise(1);
    });
    event.AddListener(&a, &Listener::OnHit);
    event.AddListener(&b, &Listener::OnHit);
    event.Raise(0);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:0", "outer:1", "a:1", "c:1", "a:0", "b:0"}));
    EXPECT_EQ(event.Count(), 3);
}

// Listeners added during a raise outgrow the list's room while a captured value of the calling
// listener is still read afterwards (a moved-from closure shows under the sanitizer run).
TEST(Event, AListenerThatGrowsTheListWhileCalledKeepsItsCapture) {
    Event<> event;
    std::vector<std::string> seen;
    const std::string name(40, 'x');  // longer than a string's inline room
    event.AddListener([&event, &seen, name] {
        for (int i = 0; i < 50; ++i) event.AddListener([] {});
        seen.push_back(name);
    });
    event.Raise();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], name);
    EXPECT_EQ(event.Count(), 51);
    event.RemoveAllListeners();
    EXPECT_EQ(event.Count(), 0);
}

// The listener being called, and its captures, outlive the event it destroys (the sanitizer run
// sees freed memory otherwise); the raise calls nobody after it.
TEST(Event, AnEventDestroyedByItsListenerStopsAfterIt) {
    auto event = std::make_unique<Event<int>>();
    std::vector<std::string> log;
    Listener after{&log, "after"};
    const std::string name(40, 'y');
    event->AddListener([&event, &log, name](int depth) {
        if (depth == 0) {
            event->Raise(1);  // nested: both raises end with the event gone
            return;
        }
        event.reset();
        log.push_back(name);
    });
    event->AddListener(&after, &Listener::OnHit);
    event->Raise(0);
    EXPECT_EQ(log, (std::vector<std::string>{name}));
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
