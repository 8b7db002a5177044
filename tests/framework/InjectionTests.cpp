/*
 * Checks how shared objects are handed to game systems at launch. Each test adjusts what the
 * bootstrap or the installer offers, calls Launch, and then reads the pointers the system
 * received. A system declares its fields in DeclareInjections, and the type of a field decides
 * which objects fit it. Setup has to be complete before Launch, since collecting and injecting
 * happen there.
 */
#include "framework/GameBalance.h"
#include "framework/GameSystemWithScreen.h"
#include "framework/InjectionsInstaller.h"
#include "tests/framework/FrameworkFixture.h"

namespace Veltrum::testing {
namespace {

class ScoreScreen : public UIScreen {};

// Something a configuration record and a screen may both offer.
class IScoreSource {
public:
    virtual ~IScoreSource() = default;
};
class ScoringBalance : public GameBalance, public IScoreSource {};

// Exposes the inherited injected members for reading and adds two fields of its own, one typed as
// a class and one as an interface.
class ScoreSystem : public GameSystemWithScreen<ScoreScreen> {
public:
    void DeclareInjections(const Injector& injector) override {
        // The inherited fields are declared by the base; without this call they would be left out
        // of injection.
        GameSystemWithScreen::DeclareInjections(injector);
        injector.Field(balance);
        injector.Field(source);
    }
    ScoreScreen* Screen() const { return screen.Get(); }
    PlayerData* Player() const { return player; }
    GameData* Game() const { return game; }
    const GameConfig* Config() const { return config; }
    const GameBalance* balance = nullptr;
    const IScoreSource* source = nullptr;
};

class InjectionTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterGameSystem<ScoreSystem>(engine::Registry::Instance(), "ScoreSystem");
        engine::Registry::Instance().Component<ScoreScreen>("ScoreScreen").Base<UIScreen>();
        injections = root->AddComponent<InjectionsInstaller>();
        AddState(GameStateID::Menu);
        // Parented to the root rather than to the Menu state, which shows that a system need not
        // sit under a state to be found.
        system = world.CreateObject("score system", root->GetTransform())->AddComponent<ScoreSystem>();
        engine::GameObject* screenObject = world.CreateObject("score screen", root->GetTransform());
        // A UIScreen takes its content from a child object and reports an error if there is none.
        world.CreateObject("content", screenObject->GetTransform());
        screen = screenObject->AddComponent<ScoreScreen>();
    }

    InjectionsInstaller* injections = nullptr;
    ScoreSystem* system = nullptr;
    ScoreScreen* screen = nullptr;
};

TEST_F(InjectionTest, SharedObjectsReachTheFieldsTheirTypesFit) {
    auto config = std::make_shared<GameConfig>();
    bootstrap->config = config;
    auto balance = std::make_shared<ScoringBalance>();
    // One object fits two fields: balance through its base class and source through the interface
    // it also implements.
    injections->additionalInjections = {balance};
    Launch({GameStateID::Menu});
    EXPECT_EQ(system->Player(), &playerInstaller->data);
    EXPECT_EQ(system->Game(), bootstrap->GetGameData());
    EXPECT_EQ(system->Config(), config.get());
    EXPECT_EQ(system->Screen(), screen);
    EXPECT_EQ(system->balance, balance.get());
    EXPECT_EQ(system->source, balance.get()) << "a field typed as an interface receives what implements it";
    EXPECT_EQ(bootstrap->GetSystem<ScoreSystem>(), system);
    // Asking for a system that was not collected throws instead of returning null.
    EXPECT_THROW(bootstrap->GetSystem<MenuSystem>(), MissingKeyError);
}

TEST_F(InjectionTest, TheLastFittingObjectWins) {
    bootstrap->config = std::make_shared<GameConfig>();
    auto replacement = std::make_shared<GameConfig>();
    // Two configurations now fit the same field. The additional injections are applied after the
    // bootstrap's own, so the replacement stays in place.
    injections->additionalInjections = {replacement};
    Launch({GameStateID::Menu});
    EXPECT_EQ(system->Config(), replacement.get());
}

TEST_F(InjectionTest, AnInactiveSystemIsNeitherCollectedNorInjected) {
    // Must happen before Launch, because that is when active systems are gathered.
    system->GetGameObject()->SetActive(false);
    Launch({GameStateID::Menu});
    EXPECT_EQ(system->Player(), nullptr);
    EXPECT_THROW(bootstrap->GetSystem<ScoreSystem>(), MissingKeyError);
}

}  // namespace
}  // namespace Veltrum::testing
