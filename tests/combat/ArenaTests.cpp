/*
 * Runs the arena scene headless from a fixed seed and checks fighting, respawns, hits, kill
 * credit, the leaderboard and burst fire. ArenaTest loads the scene for each test; the tests then
 * hit bots through OnHit or report kills to LeaderboardSystem, step the game and read the results
 * back from the shared GameData. RunFor also feeds a MatchObserver after each frame, which is
 * where the respawn delays come from. BurstTest builds on the same fixture but stops all bots
 * first, so that single bursts can be timed and measured.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "app/HeadlessGame.h"
#include "app/MatchObserver.h"
#include "combat/BotMachineGun.h"
#include "combat/CharacterHealth.h"
#include "combat/CharacterRagdoll.h"
#include "combat/Leaderboard.h"
#include "combat/LeaderboardItem.h"
#include "combat/LeaderboardSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/graphics/Light.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "tests/combat/CombatTestSupport.h"

namespace {

using combat_testing::FieldOf;

class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        dataDir = std::filesystem::temp_directory_path() / ("arena-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        HeadlessGame::Options options;
        options.Seed = 11;
        options.DataDir = dataDir;
        game = std::make_unique<HeadlessGame>(options);
        game->LoadScene("scenes/arena.json");
        // A few frames let the spawners fill the slots, since tests use Data().EnemiesBots and its
        // bots straight away. These frames bypass the observer.
        game->Step(3);
    }
    void TearDown() override {
        // The game goes first, so that nothing it still holds or writes in dataDir outlives the
        // directory.
        game.reset();
        std::filesystem::remove_all(dataDir);
    }
    Veltrum::GameData& Data() { return *Veltrum::Bootstrap::Instance()->GetGameData(); }
    void RunFor(float seconds) {
        // The division is cut to whole frames, so a run can fall short of the asked time by up to
        // one frame. Waits in the tests leave a margin for this, such as 4.2 seconds for a
        // four-second respawn.
        const int frames = static_cast<int>(seconds / game->FrameTime());
        for (int i = 0; i < frames; ++i) {
            game->Step();
            observer.Observe();
        }
    }
    // Takes the place of the scene's own player, which leaves the fight.
    CharacterHealth* PlayerStandIn() {
        if (engine::GameObject* scenePlayer = game->GetEngine().Find("Player")) scenePlayer->SetActive(false);
        engine::GameObject* player =
            game->GetEngine().CreateObject("Player", nullptr, game->GetEngine().ActiveScene());
        player->SetTag("Player");
        return player->AddComponent<CharacterHealth>();
    }

    // Being a member, it exists before SetUp runs, so errors logged while the scene loads also
    // count against tests that expect none.
    engine::LogCapture logs;
    std::filesystem::path dataDir;
    std::unique_ptr<HeadlessGame> game;
    MatchObserver observer;
};

TEST_F(ArenaTest, BothTeamsFightForTwoMinutesAndEveryFallenSlotReturnsFourSecondsLater) {
    RunFor(120.0f);
    const Veltrum::GameData& data = Data();
    EXPECT_GT(data.CommandosKills, 0);
    EXPECT_GT(data.EnemiesKills, 0);
    // Without at least one respawn the loop below would pass without checking anything.
    ASSERT_GT(observer.Respawns(), 0);
    for (const MatchObserver::Respawn& respawn : observer.RespawnLog()) {
        EXPECT_NEAR(respawn.Delay, 4.0, 0.05)
            << (respawn.IsCommandos ? "Commandos " : "Enemy ") << respawn.Id;
    }
    // The same kills are kept in three places: team totals, leaderboard entries and bot slots.
    // Each must add up to the same figure.
    int commandos = 0;
    int enemies = 0;
    for (const auto& entry : data.LeaderboardItems) (entry.IsCommandos ? commandos : enemies) += entry.Kills;
    EXPECT_EQ(commandos, data.CommandosKills);
    EXPECT_EQ(enemies, data.EnemiesKills);
    int slotKills = 0;
    for (const auto* side : {&data.CommandosBots, &data.EnemiesBots}) {
        for (const BotData& slot : *side) slotKills += slot.Kills;
    }
    // Slots belong to bots, while a player's kill also raises CommandosKills, so this equality
    // holds only as long as the player has scored nothing.
    EXPECT_EQ(slotKills, data.CommandosKills + data.EnemiesKills);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << logs.Dump(engine::LogLevel::Error);
}

TEST_F(ArenaTest, SpawnersGiveEverySlotItsOwnNameAndPointAndRespawnsKeepTheSlot) {
    std::set<std::string> names;
    std::set<std::pair<int, int>> points;
    for (const BotData& slot : Data().EnemiesBots) {
        names.insert(slot.Name);
        const engine::Vector3 p = slot.Bot->GetTransform()->Position();
        // Positions are rounded to whole units on the ground plane, so two bots count as sharing a
        // point when they round to the same pair.
        points.insert({static_cast<int>(std::round(p.x)), static_cast<int>(std::round(p.z))});
        EXPECT_EQ(slot.Bot->Id, slot.Id);
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(points.size(), 5u);

    // This is a copy, so the kills written to the slot on the next line do not reach it. It keeps
    // the old name, template and bot for comparison after the respawn.
    BotData before = Data().EnemiesBots[2];
    Data().EnemiesBots[2].Kills = 3;
    BodyPart::HitData shot;
    shot.BodyType = BodyPart::BodyType::Head;
    // Two head hits bring a fresh bot to zero health; the other tests here rely on the same pair
    // to kill.
    before.Bot->OnHit(shot);
    before.Bot->OnHit(shot);
    RunFor(4.2f);
    const BotData after = Data().EnemiesBots[2];
    ASSERT_TRUE(after.Bot);
    EXPECT_NE(after.Bot.Get(), before.Bot.Get());
    EXPECT_EQ(after.Name, before.Name);
    EXPECT_EQ(after.TemplateId, before.TemplateId);
    EXPECT_EQ(after.Kills, 3);
    // The new bot must show the slot's kills on its own label, not start again from zero.
    EXPECT_EQ(FieldOf<engine::Ref<engine::Text>>(*after.Bot, "_killsText")->Value, "3");
}

// The player's death pauses the match (Died) and a result ends it: a bot removed in the pause
// comes back, one removed after the end does not.
TEST_F(ArenaTest, AFallenBotReturnsWhenRemovedWhileThePlayerIsDownButNotAfterTheMatch) {
    const struct {
        Veltrum::GameStateID state;
        bool returns;
    } cases[] = {{Veltrum::GameStateID::Died, true}, {Veltrum::GameStateID::Win, false}};
    Veltrum::Bootstrap& framework = *Veltrum::Bootstrap::Instance();
    // Each case uses a slot of its own, so the bot that came back or stayed away in one case
    // cannot affect the next.
    int slot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        framework.ChangeGameState(Veltrum::GameStateID::Game);
        BotData& entry = Data().CommandosBots[static_cast<size_t>(slot)];
        ASSERT_TRUE(entry.Bot);
        const uint64_t before = entry.Bot->InstanceId();
        BodyPart::HitData shot;
        shot.BodyType = BodyPart::BodyType::Head;
        entry.Bot->OnHit(shot);
        entry.Bot->OnHit(shot);
        framework.ChangeGameState(c.state);
        // The 3.5 seconds in the tested state and the second back in Game make 4.5 together, past
        // the four-second respawn delay. A bot that is missing by then was refused, not merely
        // late.
        RunFor(3.5f);
        framework.ChangeGameState(Veltrum::GameStateID::Game);
        RunFor(1.0f);
        const BotMachineGun* after = Data().CommandosBots[static_cast<size_t>(slot)].Bot.Get();
        // An empty slot and a slot still holding the old bot both count as no return; only a bot
        // with another instance id counts as one.
        EXPECT_EQ(after != nullptr && after->InstanceId() != before, c.returns);
        ++slot;
    }
}

// Leaving for the menu clears the bot lists at once while the map is still there for a frame; a
// respawn wait under way then has no slot to fill.
TEST_F(ArenaTest, ARespawnWaitThatOutlivesItsSlotListBringsNobodyBack) {
    Veltrum::Bootstrap& framework = *Veltrum::Bootstrap::Instance();
    BodyPart::HitData shot;
    shot.BodyType = BodyPart::BodyType::Head;
    BotMachineGun* victim = Data().EnemiesBots[4].Bot.Get();
    victim->OnHit(shot);
    victim->OnHit(shot);
    // Stops half a second before the respawn is due. The lists are then emptied, and the further
    // second carries the wait past its end with no slot left.
    RunFor(3.5f);
    const size_t bots = game->GetEngine().FindObjectsOfType<BotMachineGun>().size();
    framework.ChangeGameState(Veltrum::GameStateID::Menu);
    Data().Reset();
    RunFor(1.0f);
    EXPECT_TRUE(Data().EnemiesBots.empty());
    // The count was taken before the reset, so an extra bot in the scene would show here even
    // though the lists are empty.
    EXPECT_EQ(game->GetEngine().FindObjectsOfType<BotMachineGun>().size(), bots);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << logs.Dump(engine::LogLevel::Error);
}

// A burst stopped between its light's on and off must not leave the muzzle lit.
TEST_F(ArenaTest, ABurstCutShortLeavesNoMuzzleLightOn) {
    const struct {
        const char* name;
        std::function<void(BotMachineGun&)> cut;
    } cases[] = {
        {"match end", [](BotMachineGun& bot) { bot.StopPlaying(); }},
        {"death",
         [](BotMachineGun& bot) {
             BodyPart::HitData shot;
             shot.BodyType = BodyPart::BodyType::Head;
             bot.OnHit(shot);
             bot.OnHit(shot);
         }},
        {"new target",
         [this](BotMachineGun& bot) {
             const auto& opponents = bot.IsCommandos ? Data().EnemiesBots : Data().CommandosBots;
             for (const BotData& slot : opponents) {
                 if (slot.Bot) {
                     bot.SetTarget(slot.Bot->GetComponent<CharacterHealth>());
                     return;
                 }
             }
         }},
    };
    // Reads the light afresh from the bot each time; the result may be null, which the search
    // below checks before using it.
    const auto light = [](BotMachineGun& bot) {
        return FieldOf<engine::Ref<engine::Light>>(bot, "_muzzleFlashLight").Get();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BotMachineGun* lit = nullptr;
        // Steps frame by frame because the light is on only for part of a burst. The search ends
        // on the first frame with a living bot lit; if several are lit in that frame, the last one
        // found is used.
        for (int frame = 0; frame < 3600 && !lit; ++frame) {
            game->Step();
            for (BotMachineGun* bot : game->GetEngine().FindObjectsOfType<BotMachineGun>()) {
                if (light(*bot) && light(*bot)->Enabled() &&
                    bot->GetComponent<CharacterHealth>()->Health() > 0)
                    lit = bot;
            }
        }
        ASSERT_NE(lit, nullptr) << "some bot fires within a minute";
        c.cut(*lit);
        // One frame is allowed for the cut to take effect before the light is read.
        game->Step();
        EXPECT_FALSE(light(*lit)->Enabled());
    }
}

TEST_F(ArenaTest, AnEnemyHitByThePlayerTurnsOnItAndCountsTheHit) {
    CharacterHealth* player = PlayerStandIn();
    BotMachineGun* enemy = Data().EnemiesBots[0].Bot.Get();
    BotMachineGun* friendly = Data().CommandosBots[0].Bot.Get();
    BodyPart::HitData shot;
    shot.Shooter = player;
    shot.BodyType = BodyPart::BodyType::Legs;
    enemy->OnHit(shot);
    friendly->OnHit(shot);
    EXPECT_EQ(enemy->Target(), player);
    EXPECT_NE(friendly->Target(), player);
    // Both bots were hit by the player, but only the hit on the opposing team counts.
    EXPECT_EQ(Data().HitsCount, 1);
}

TEST_F(ArenaTest, TheKillingHitThrowsTheRagdollAndCreditsTheShooterOnce) {
    BotMachineGun* victim = Data().EnemiesBots[1].Bot.Get();
    BotMachineGun* killer = Data().CommandosBots[3].Bot.Get();
    BodyPart::HitData shot;
    shot.Shooter = killer->GetComponent<CharacterHealth>();
    shot.BodyType = BodyPart::BodyType::Head;
    shot.Velocity = engine::Vector3(0.0f, 0.0f, 1.0f);
    victim->OnHit(shot);
    victim->OnHit(shot);
    EXPECT_EQ(victim->GetComponent<CharacterHealth>()->Health(), 0);
    for (const auto& bone : victim->GetComponent<CharacterRagdoll>()->Rigidbodies()) {
        EXPECT_FALSE(bone->IsKinematic);
        // Velocity times mass is the momentum each bone received, about 40 along the shot whatever
        // the bone weighs. A bone of mass 2 should therefore move at about 20, and one of mass 4
        // at about 10.
        EXPECT_NEAR(bone->Velocity().z * bone->Mass, 40.0f, 0.5f);
    }
    victim->OnHit(shot);  // a dead bot takes no more hits
    EXPECT_EQ(Data().CommandosBots[3].Kills, 1);
    // The list holds one entry ahead of the bots, then the five Commandos, then the enemies.
    // Commandos slot 3 is thus entry 4, and enemy slot 0 is entry 6.
    EXPECT_EQ(Data().LeaderboardItems[1 + 3].Kills, 1);
    EXPECT_EQ(Data().CommandosKills, 1);
    EXPECT_EQ(FieldOf<engine::Ref<engine::Text>>(*killer, "_killsText")->Value, "1");
}

TEST_F(ArenaTest, AKillWithoutAShooterCreditsNobody) {
    // Shooter is left unset, so the death has to be handled without a killer to look up and
    // without logging an error.
    BodyPart::HitData blast;
    blast.BodyType = BodyPart::BodyType::Head;
    BotMachineGun* victim = Data().CommandosBots[0].Bot.Get();
    victim->OnHit(blast);
    victim->OnHit(blast);
    EXPECT_EQ(victim->GetComponent<CharacterHealth>()->Health(), 0);
    EXPECT_EQ(Data().CommandosKills + Data().EnemiesKills, 0);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << logs.Dump(engine::LogLevel::Error);
}

TEST_F(ArenaTest, LeaderboardRanksByKillsKeepsListOrderOnTiesAndShowsAtMostItsRows) {
    Veltrum::GameData& data = Data();
    LeaderboardSystem* system = Veltrum::Bootstrap::Instance()->GetSystem<LeaderboardSystem>();
    engine::GameObject* player = PlayerStandIn()->GetGameObject();
    // OnKill takes the killer, not the victim. The player's two kills and the Commandos bot's
    // three both go to the Commandos total, giving 5 against the enemy's 1.
    for (int i = 0; i < 2; ++i) system->OnKill(player);
    for (int i = 0; i < 3; ++i) system->OnKill(data.CommandosBots[2].Bot->GetGameObject());
    system->OnKill(data.EnemiesBots[0].Bot->GetGameObject());
    EXPECT_EQ(data.CommandosKills, 5);
    EXPECT_EQ(data.EnemiesKills, 1);
    EXPECT_EQ(data.LeaderboardItems[1 + 5].Kills, 1);

    Leaderboard* board = game->GetEngine().FindObjectOfType<Leaderboard>();
    const auto& rows = board->SpawnedItems();
    // There are more entries than rows, so the board must stop at eight. The assertion also
    // protects the row indexing below.
    ASSERT_EQ(rows.size(), 8u);
    const auto kills = [&](size_t row) {
        return FieldOf<engine::Ref<engine::Text>>(*rows[row], "_killsCountText")->Value;
    };
    const auto rank = [&](size_t row) {
        return FieldOf<engine::Ref<engine::Text>>(*rows[row], "_numberText")->Value;
    };
    EXPECT_EQ(kills(0), "3");
    EXPECT_EQ(kills(1), "2");
    // Second place belongs to the player with two kills, so that row must carry the player's
    // marker.
    EXPECT_TRUE(FieldOf<engine::Ref<engine::GameObject>>(*rows[1], "_playerPopup")->ActiveSelf());
    EXPECT_EQ(kills(2), "1");
    EXPECT_EQ(kills(3), "0");
    EXPECT_EQ(rank(7), "8");
    // One under another in rank order, none covering another.
    for (size_t row = 1; row < rows.size(); ++row) {
        const engine::Rect above = rows[row - 1]->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Rect below = rows[row]->GetComponent<engine::RectTransform>()->ScreenRect();
        // A row collapsed to no height would pass the overlap check trivially. Screen y grows
        // upwards here, so the lower row's top may touch the upper row's bottom but not pass it.
        EXPECT_GT(below.Height(), 0.0f);
        EXPECT_LE(below.Max.y, above.Min.y) << "row " << row;
    }
}

TEST_F(ArenaTest, TheBestMatchIsRaisedAndSavedOnlyWhenBeaten) {
    Veltrum::PlayerData& stored = *Veltrum::Bootstrap::Instance()->GetPlayerData();
    stored.HighestStreak = 2;
    int saves = 0;
    Veltrum::Bootstrap::Instance()->SaveEvent.AddListener([&saves] { ++saves; });
    LeaderboardSystem* system = Veltrum::Bootstrap::Instance()->GetSystem<LeaderboardSystem>();
    engine::GameObject* player = PlayerStandIn()->GetGameObject();
    system->OnKill(player);
    system->OnKill(player);
    // Two kills only equal the stored best of 2, which is not beating it. The third kill raises it
    // to 3 and saves once.
    EXPECT_EQ(saves, 0);
    system->OnKill(player);
    EXPECT_EQ(stored.HighestStreak, 3);
    EXPECT_EQ(saves, 1);
}

}  // namespace

#include <map>

#include "combat/BulletScript.h"
#include "engine/core/Math.h"

namespace {

// Bullets of one shooter as they appear: when, with which velocity, from where the muzzle was.
struct Shot {
    double time;
    engine::Vector3 velocity;
    engine::Vector3 muzzle;
};

class BurstTest : public ArenaTest {
protected:
    // Every bot stands still and no search runs, so only the routines a test starts fire.
    void Freeze() {
        // Leaving the Game state comes first, then each bot's own routines are stopped. Every slot
        // must still hold a bot, as it does right after SetUp.
        Veltrum::Bootstrap::Instance()->ChangeGameState(Veltrum::GameStateID::Menu);
        for (const auto* team : {&Data().CommandosBots, &Data().EnemiesBots}) {
            for (const BotData& slot : *team) slot.Bot->StopPlaying();
        }
    }
    // Steps the game and records each new bullet of this shooter once, in order of appearance.
    // Velocity and muzzle position are read after the frame in which the bullet is first seen, so
    // times are no finer than one frame.
    std::vector<Shot> Watch(BotMachineGun& shooter, float seconds) {
        std::vector<Shot> shots;
        std::map<uint64_t, bool> seen;
        const CharacterHealth* health = shooter.GetComponent<CharacterHealth>();
        const auto muzzle = FieldOf<engine::Ref<engine::Transform>>(shooter, "_bulletSpawnPoint");
        for (int frame = 0; frame < static_cast<int>(seconds / game->FrameTime()); ++frame) {
            game->Step();
            for (BulletScript* bullet : game->GetEngine().FindObjectsOfType<BulletScript>()) {
                // Looking up an unknown id adds it as false, so a bullet passes here once and is
                // skipped after the next line marks it.
                if (bullet->Shooter.Get() != health || seen[bullet->InstanceId()]) continue;
                seen[bullet->InstanceId()] = true;
                shots.push_back(
                    {game->SimulatedSeconds(), bullet->BulletBody->Velocity(), muzzle->Position()});
            }
        }
        return shots;
    }
};

TEST_F(BurstTest, ABurstIsThreeBulletsAimedAtTheBodyOrThePlayersChest) {
    Freeze();
    CharacterHealth* player = PlayerStandIn();
    // Puts the player eight units in front of the second shooter along z, at the same height, so
    // the expected vertical aim depends on the muzzle and aim heights.
    player->GetTransform()->SetPosition(Data().EnemiesBots[1].Bot->GetTransform()->Position() +
                                        engine::Vector3(0.0f, 0.0f, 8.0f));
    struct Case {
        BotMachineGun* shooter;
        CharacterHealth* target;
        float aimHeight;
    };
    const Case cases[] = {
        {Data().CommandosBots[0].Bot.Get(), Data().EnemiesBots[0].Bot->GetComponent<CharacterHealth>(), 1.2f},
        {Data().EnemiesBots[1].Bot.Get(), player, 0.5f},
    };
    for (const Case& c : cases) {
        c.shooter->SetTarget(c.target);
        const std::vector<Shot> shots = Watch(*c.shooter, 5.0f);
        ASSERT_GE(shots.size(), 3u) << c.shooter->GetName();
        // Within a burst, the next bullet follows after the light's time on plus the pause. The
        // 0.02 tolerance absorbs the rounding to whole frames.
        const float spacing =
            FieldOf<float>(*c.shooter, "_lightDuration") + FieldOf<float>(*c.shooter, "_shootDelayBalance");
        EXPECT_NEAR(shots[1].time - shots[0].time, spacing, 0.02f);
        EXPECT_NEAR(shots[2].time - shots[1].time, spacing, 0.02f);
        // Five seconds may or may not reach a second burst, so the longer gap is checked only when
        // a fourth bullet was seen.
        if (shots.size() > 3) {
            EXPECT_GT(shots[3].time - shots[2].time, spacing + 0.4f) << "a new burst aims first";
        }
        const float force = FieldOf<float>(*c.shooter, "_bulletForce");
        for (int i = 0; i < 3; ++i) {
            const engine::Vector3 aim =
                c.target->GetTransform()->Position() + engine::Vector3(0.0f, c.aimHeight, 0.0f);
            const engine::Vector3 d = engine::Math::Normalize(aim - shots[i].muzzle);
            // Only the vertical part is compared, as it tells the aim heights apart. With a muzzle
            // 1.5 up and a level target 8 away, aiming at 0.5 gives d.y of about -0.124 and aiming
            // at 1.2 about -0.037, a gap wider than the 0.03 allowed.
            EXPECT_NEAR(shots[i].velocity.y, d.y * force, 0.03f * force)
                << c.shooter->GetName() << " shot " << i;
        }
        // Ends this shooter's routines so that it does not keep firing while the next case is
        // watched.
        c.shooter->StopPlaying();
    }
}

}  // namespace
