/*
 * Follows the player from death to respawn: the Died state, its countdown, an advert that delays
 * it and a match end that cancels it. Kill delivers the hit, Run lets game time pass, and the
 * tests then read the game state, the health and the respawn count. The lengths of the runs carry
 * the meaning: right after set-up no advert is ready, while after three more seconds one is, and
 * that decides which way a death goes.
 */
#include <algorithm>

#include "app/ContentRules.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/IAdvertService.h"
#include "engine/ui/Text.h"
#include "player/DiedUIScreen.h"
#include "player/MobileInput.h"
#include "player/SpawnShieldTrigger.h"
#include "services/AdvertisementSystem.h"
#include "tests/player/PlayerArenaFixture.h"

namespace {

using player_testing::PlayerArena;
using Veltrum::GameStateID;

class PlayerLifeTest : public PlayerArena {
protected:
    // One default hit is enough to take the health to 0, and a hit on a dead player changes
    // nothing.
    void Kill() { controller->OnHit(BodyPart::HitData{}); }
    // Within 0.05 sideways and more than 1 above a point: for a point at (5, 0, 5), a player at
    // (5.03, 1.2, 5) counts. The height has no upper limit here.
    bool AboveASpawnPoint() const {
        const engine::Vector3 at = controller->GetTransform()->Position();
        return std::any_of(
            respawner->_spawnPoints.begin(), respawner->_spawnPoints.end(), [&](const auto& point) {
                const engine::Vector3 p = point->Position();
                return std::abs(at.x - p.x) < 0.05f && std::abs(at.z - p.z) < 0.05f && at.y > p.y + 1.0f;
            });
    }
    engine::IAdvertService& Service() { return *game->GetEngine().GetModule<engine::IAdvertService>(); }
};

TEST_F(PlayerLifeTest, WithoutAnAdvertDeathLeadsToDiedAndThreeSecondsLaterBackToGame) {
    Kill();
    EXPECT_EQ(health->Health(), 0);
    EXPECT_TRUE(player->GetComponent<engine::Rigidbody>()->IsKinematic);
    EXPECT_EQ(State(), GameStateID::Died) << "no advert was ready yet";
    Kill();
    // Together with the next run this brackets the delay: still dead after 2.9 seconds, back after
    // 3.1.
    Run(2.9f);
    EXPECT_EQ(State(), GameStateID::Died);
    Run(0.2f);
    EXPECT_EQ(State(), GameStateID::Game);
    EXPECT_EQ(health->Health(), 100);
    EXPECT_EQ(Data().RespawnsCount, 1) << "the second hit started no second respawn";
    EXPECT_TRUE(AboveASpawnPoint());
    EXPECT_EQ(player->GetGameObject()->Layer(), Player::SPAWN_SHIELD_LAYER);
    EXPECT_EQ(MobileInput::Instance->WeaponId, 0);
    // Moved off the spawn point by hand; the steps after it let the shield zone notice the body
    // and change its layer.
    controller->GetTransform()->SetPosition(engine::Vector3(0.0f, 1.0f, 0.0f));
    game->Step(3);
    EXPECT_EQ(player->GetGameObject()->Layer(), SpawnShieldTrigger::FIGHTERS_LAYER)
        << "the shield zone ends it";
}

TEST_F(PlayerLifeTest, AShowingAdvertHoldsTheRespawnUntilItEnds) {
    struct Case {
        const char* name;
        bool failShow;
    };
    // The house advert runs five seconds; a show the service reports as failed ends at once.
    const Case cases[] = {{"advert closes", false}, {"advert fails", true}};
    for (const Case& c : cases) {
        // Time for an advert to get ready. Without it the death would go straight to Died and the
        // case would test nothing new.
        Run(3.0f);
        ASSERT_TRUE(Service().IsInterstitialReady()) << c.name;
        Kill();
        Run(0.5f);
        if (c.failShow) {
            // The failure event is raised by hand in place of the service, half a second into the
            // show.
            Service().InterstitialShowFailed.Raise(engine::AdvertError{});
            game->Step();
            EXPECT_EQ(State(), GameStateID::Died) << c.name;
        } else {
            EXPECT_EQ(State(), GameStateID::Game) << c.name << ": the advert is showing";
            Run(5.0f);
            EXPECT_EQ(State(), GameStateID::Died) << c.name;
        }
        // The countdown starts when the advert ends. In the closing case that is 5 seconds after
        // the death, so the player is due at 8 and this run reaches 8.7; in the failing case it is
        // due at 3.5 and the run reaches 3.7.
        Run(3.2f);
        EXPECT_EQ(State(), GameStateID::Game) << c.name;
        EXPECT_EQ(health->Health(), 100) << c.name;
    }
}

TEST_F(PlayerLifeTest, ALateAdvertEndRespawnsNobody) {
    Kill();
    Run(3.2f);
    ASSERT_EQ(Data().RespawnsCount, 1);
    // The player is alive again by now, so this event has no death to answer.
    Veltrum::Bootstrap::Instance()->GetSystem<AdvertisementSystem>()->OnInterstitialFinished.Raise();
    // Longer than the three-second countdown, so a respawn wrongly started by the event would have
    // finished and been counted.
    Run(3.5f);
    EXPECT_EQ(State(), GameStateID::Game);
    EXPECT_EQ(Data().RespawnsCount, 1);
}

TEST_F(PlayerLifeTest, AMatchThatEndsBeforeTheRespawnKeepsItsResult) {
    struct Case {
        const char* name;
        float endAfter;  // seconds after the death at which the match ends
    };
    // While the advert shows (state Game), and during the countdown (state Died).
    const Case cases[] = {{"during the advert", 0.5f}, {"during the countdown", 6.0f}};
    // An end at 6 seconds falls one second into the countdown, as the advert takes the first five.
    for (const Case& c : cases) {
        Run(3.0f);
        ASSERT_TRUE(Service().IsInterstitialReady()) << c.name;
        Kill();
        Run(c.endAfter);
        Veltrum::Bootstrap::Instance()->ChangeGameState(GameStateID::Win);
        // The advert and the countdown take 8 seconds together, so a respawn still pending would
        // have changed the state by now.
        Run(9.0f);
        EXPECT_EQ(State(), GameStateID::Win) << c.name;
        // Set back by hand, so the next case begins in the Game state again.
        Veltrum::Bootstrap::Instance()->ChangeGameState(GameStateID::Game);
        Run(0.1f);
    }
}

TEST_F(PlayerLifeTest, TheDiedScreenCountsDownOneSecondAStep) {
    auto* screen = game->GetEngine().FindObjectOfType<Source::Scripts::UI::DiedUIScreen>();
    ASSERT_TRUE(screen && screen->_secondsText);
    Kill();
    ASSERT_EQ(State(), GameStateID::Died);
    EXPECT_EQ(screen->_secondsText->Value, "3") << "shown as the screen opens";
    // Shifts the readings to 0.5, 1.5 and 2.5 seconds, the middle of each shown number, so a frame
    // more or less at a change does not matter.
    Run(0.5f);
    for (const char* shown : {"3", "2", "1"}) {
        EXPECT_EQ(screen->_secondsText->Value, shown);
        Run(1.0f);
    }
}

// A respawner hears of the death from its enabling on, before its start check has run.
TEST_F(PlayerLifeTest, ARespawnerThatCannotPlaceThePlayerIsNamedAndBringsNobodyBack) {
    engine::Engine& engine = game->GetEngine();
    // Copied first, because the list goes away with the respawner destroyed on the next line.
    const std::vector<engine::Ref<engine::Transform>> points = respawner->_spawnPoints;
    engine::Object::DestroyImmediate(respawner->GetGameObject());
    const auto bare = [&](std::vector<engine::Ref<engine::Transform>> spawnPoints) {
        engine::GameObject* object = engine.CreateObject("BareRespawner", nullptr, engine.ActiveScene());
        // Kept inactive while it is being built, so the respawner does not start before its player
        // and points are set. The caller decides whether to enable it.
        object->SetActive(false);
        auto* added = object->AddComponent<PlayerRespawner>();
        added->_player = player;
        added->_spawnPoints = std::move(spawnPoints);
        return object;
    };
    // The second list has a valid first entry, so the message must name index 1, the one that is
    // missing.
    const struct {
        const char* problem;
        std::vector<engine::Ref<engine::Transform>> points;
    } cases[] = {{"_spawnPoints: is empty", {}}, {"_spawnPoints[1]: is not set", {points.at(0), nullptr}}};
    for (const auto& c : cases) {
        engine::GameObject* object = bare(c.points);
        EXPECT_EQ(CheckContentRules({object}, "map.json"), 1);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                                  std::string("map.json: BareRespawner: PlayerRespawner.") + c.problem))
            << logs.Dump(engine::LogLevel::Error);
        engine::Object::DestroyImmediate(object);
    }
    // Drops the errors of the content checks above, so the counts below cover only the enabled
    // respawner.
    logs.Clear();
    bare({})->SetActive(true);
    game->Step(2);
    ASSERT_EQ(logs.Count(engine::LogLevel::Error), 1) << logs.Dump(engine::LogLevel::Error);
    Kill();
    // Longer than an advert and a countdown together, so a respawn by either route would have
    // happened by now.
    Run(9.0f);
    EXPECT_EQ(health->Health(), 0);
    EXPECT_EQ(Data().RespawnsCount, 0);
    // Still the one error from the start check: the death added none.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1) << logs.Dump(engine::LogLevel::Error);
}

}  // namespace
