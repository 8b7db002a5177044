#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/FlowPlayer.h"
#include "app/SimulationModules.h"
#include "combat/BotMachineGun.h"
#include "combat/Character.h"
#include "combat/CharacterHealth.h"
#include "combat/ExplosiveBarrelScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "match/MenuUIScreen.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

// Pixels of a region by what a person reads in them, against the same region before the effect.
struct Looks {
    int Fire = 0;   // came bright and warm: flame, flash, sparks
    int Smoke = 0;  // turned grey: darker or lighter than before, with little colour left
    int Blood = 0;  // came deep red
    int Dust = 0;   // turned dull brown: earth thrown up
    int Soot = 0;   // turned much darker: burnt ground
};

struct Region {
    int Left, Top, Right, Bottom;
};

Looks Count(const RgbaImage& shot, const RgbaImage& before, const Region& region) {
    Looks looks;
    for (int y = std::max(0, region.Top); y < std::min(shot.Height, region.Bottom); ++y) {
        for (int x = std::max(0, region.Left); x < std::min(shot.Width, region.Right); ++x) {
            const Color c = shot.At(x, y);
            const Color was = before.At(x, y);
            const auto warm = [](const Color& p) { return p.x > 0.85f && p.y > 0.45f && p.z < 0.6f * p.x; };
            const auto red = [](const Color& p) {
                return p.x > 0.25f && p.x > 2.5f * p.y && p.x > 2.5f * p.z;
            };
            const float colour = std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z});
            const float wasColour = std::max({was.x, was.y, was.z}) - std::min({was.x, was.y, was.z});
            if (warm(c) && !warm(was)) ++looks.Fire;
            if (red(c) && !red(was)) ++looks.Blood;
            const bool earthy = c.x > c.y && c.y > c.z && colour < 0.3f && c.x < 0.7f;
            if (earthy && std::abs(Brightness(c) - Brightness(was)) > 0.06f) ++looks.Dust;
            if (std::abs(Brightness(c) - Brightness(was)) > 0.04f && colour < 0.1f && colour <= wasColour)
                ++looks.Smoke;
            if (Brightness(c) < 0.6f * Brightness(was)) ++looks.Soot;
        }
    }
    return looks;
}

// The game booted and a map entered through the menu, as a player meets it, drawn offscreen;
// one camera of our own looks at the place where an effect plays.
class EffectStage {
public:
    explicit EffectStage(int map) : _view(640, 360) {
        Engine& engine = _view.world.GetEngine();
        EXPECT_EQ(ProjectLoader::Load(engine), 0);
        SceneManager& scenes = AddSimulationModules(engine, true);
        _scenes = &scenes;
        scenes.LoadScene(0);
        for (int frame = 0; frame < 120 && !FlowPlayer::MenuReady(); ++frame) _view.Frames(1);
        Button* button = FlowPlayer::Menu() ? FlowPlayer::Menu()->MapButton(map) : nullptr;
        EXPECT_NE(button, nullptr) << "the menu offers map " << map;
        if (button) button->OnClick.Invoke();
        for (int frame = 0; frame < 900 && FlowPlayer::State() != Veltrum::GameStateID::Game; ++frame)
            _view.Frames(1);
    }

    // Looks at `target` from `distance` metres on the side of the map's middle.
    void Watch(const Vector3& target, float distance) {
        for (engine::Camera* camera : engine::Camera::AllByDepth()) camera->SetEnabled(false);
        Vector3 away(-target.x, 0.0f, -target.z);
        away = glm::length(away) < 0.1f ? Vector3(0.0f, 0.0f, -1.0f) : glm::normalize(away);
        GameObject* eye = GameObject::Create("Effect Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition(target + away * distance + Vector3(0.0f, 2.0f, 0.0f));
        eye->GetTransform()->LookAt(target + Vector3(0.0f, 1.0f, 0.0f));
        _camera = eye->AddComponent<engine::Camera>();
        _target = target;
    }

    RgbaImage After(float seconds, const std::string& name) {
        const long frames = std::lround(seconds * 60.0f);
        for (long frame = 0; frame < frames; ++frame) {
            KeepThePlayerStanding();
            _view.Frames(1);
        }
        RgbaImage shot = _view.Shot();
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "effects";
        std::filesystem::create_directories(folder);
        shot.WritePng((folder / (name + ".png")).string());
        return shot;
    }

    // What changed in the region around the target and up to `height` metres above it.
    Looks Around(const RgbaImage& shot, const RgbaImage& before, float height) const {
        const Vector3 base = _camera->WorldToScreenPoint(_target);
        const Vector3 top = _camera->WorldToScreenPoint(_target + Vector3(0.0f, height, 0.0f));
        const int span = static_cast<int>(top.y - base.y);
        const int x = static_cast<int>(base.x);
        const int low = shot.Height - static_cast<int>(base.y);
        return Count(shot, before, {x - span, low - span, x + span, low + span / 4});
    }

    // What changed on the ground between `from` and `to` metres in front of `ground`, on the
    // camera's side, in a band twice as wide as it is deep.
    Looks OnGround(const RgbaImage& shot, const RgbaImage& before, const Vector3& ground, float from,
                   float to) const {
        Vector3 toward = _camera->GetTransform()->Position() - ground;
        toward = glm::normalize(Vector3(toward.x, 0.0f, toward.z));
        const Vector3 far = _camera->WorldToScreenPoint(ground + toward * from);
        const Vector3 near = _camera->WorldToScreenPoint(ground + toward * to);
        const int x = static_cast<int>(far.x);
        const int top = shot.Height - static_cast<int>(far.y);
        const int bottom = shot.Height - static_cast<int>(near.y);
        const int half = std::max(4, bottom - top) * 2;
        return Count(shot, before, {x - half, top, x + half, bottom});
    }

    // A copy of a template at `place`, its forward axis towards the camera (an impact's surface
    // normal).
    GameObject* Spawn(const std::string& path, const Vector3& place) {
        GameObject* original = _scenes->Loader().LoadTemplate(path);
        const Vector3 facing = _camera->GetTransform()->Position() - place;
        return Object::Instantiate(*original, place, Math::LookRotation(glm::normalize(facing)));
    }

    OffscreenWorld& View() { return _view; }

private:
    // The match goes on around the effect; a player brought down would put the died screen and
    // its advert over the view.
    static void KeepThePlayerStanding() {
        const engine::Ref<engine::Transform>& player = Veltrum::Bootstrap::Instance()->GetGameData()->Player;
        CharacterHealth* health = player ? player->GetComponent<CharacterHealth>() : nullptr;
        if (health) health->SetHealth(CharacterHealth::FULL_HEALTH);
    }

    OffscreenWorld _view;
    SceneManager* _scenes = nullptr;
    engine::Camera* _camera = nullptr;
    Vector3 _target{0.0f};
};

// A barrel set off in front of the camera reads as an explosion: a warm flash and fire first,
// grey smoke rising after it, and a wreck on burnt ground where the barrel stood once the smoke
// is gone.
TEST(EffectScreenshot, BarrelBlastFlashesThenSmokesAndLeavesAWreck) {
    EffectStage stage(2);
    ASSERT_EQ(FlowPlayer::State(), Veltrum::GameStateID::Game);
    const auto barrels = stage.View().world.GetEngine().FindObjectsOfType<ExplosiveBarrelScript>();
    ASSERT_FALSE(barrels.empty());
    // The farthest barrel from the player, so the blast does not end the player's life and bring
    // the advert over the view.
    const Vector3 player = Veltrum::Bootstrap::Instance()->GetGameData()->Player->Position();
    const auto distance = [&](const ExplosiveBarrelScript* b) {
        return glm::length(b->GetTransform()->Position() - player);
    };
    ExplosiveBarrelScript* barrel =
        *std::max_element(barrels.begin(), barrels.end(),
                          [&](const auto* a, const auto* b) { return distance(a) < distance(b); });
    const Ref<GameObject> barrelObject = barrel->GetGameObject();
    const Vector3 place = barrel->GetTransform()->Position();
    stage.Watch(place, 9.0f);
    const RgbaImage before = stage.After(0.1f, "barrel-0-before");
    barrel->explode = true;
    const RgbaImage flash = stage.After(0.35f, "barrel-1-flash");
    const RgbaImage fire = stage.After(0.4f, "barrel-2-fire");
    const RgbaImage smoke = stage.After(1.5f, "barrel-3-smoke");
    const RgbaImage wreck = stage.After(7.0f, "barrel-4-wreck");

    const int flashFire = stage.Around(flash, before, 4.0f).Fire;
    EXPECT_GT(flashFire, 200) << "a bright flash";
    EXPECT_GT(stage.Around(fire, before, 4.0f).Fire, 50) << "fire after the flash";
    const int smokeGrey = stage.Around(smoke, before, 6.0f).Smoke;
    EXPECT_GT(smokeGrey, 700) << "smoke rises";
    EXPECT_LT(stage.Around(smoke, before, 6.0f).Fire, flashFire / 3) << "the flash is over";
    EXPECT_LT(stage.Around(wreck, before, 6.0f).Smoke, smokeGrey / 3) << "the smoke has cleared";
    EXPECT_FALSE(barrelObject) << "the barrel is gone";
    EXPECT_NE(stage.View().world.GetEngine().Find("DestroyedBarrel"), nullptr) << "its wreck stays";
    const Vector3 ground = place - Vector3(0.0f, 0.6f, 0.0f);  // a barrel stands on its middle
    const int soot = stage.OnGround(wreck, before, ground, 0.5f, 1.1f).Soot;
    EXPECT_GT(soot, 20) << "the ground around the wreck is burnt";
}

// Bullets striking each kind of surface and a fighter: sparks are bright, dust grey, earth brown,
// blood red.
TEST(EffectScreenshot, ImpactsReadAsSparksDustAndBlood) {
    EffectStage stage(3);
    ASSERT_EQ(FlowPlayer::State(), Veltrum::GameStateID::Game);
    const Vector3 place(0.0f, 0.0f, 0.0f);
    stage.Watch(place, 3.5f);
    struct Case {
        const char* Template;
        int Looks::*Shows;
        const char* What;
    };
    const Case cases[] = {
        {"templates/impact_metal.json", &Looks::Fire, "sparks"},
        {"templates/impact_concrete.json", &Looks::Smoke, "dust"},
        {"templates/impact_dirt.json", &Looks::Dust, "earth"},
        {"templates/impact_blood.json", &Looks::Blood, "blood"},
    };
    const RgbaImage before = stage.After(0.05f, "impact-0-before");
    for (const Case& impact : cases) {
        stage.Spawn(impact.Template, place + Vector3(0.0f, 1.0f, 0.0f));
        const std::string name = std::filesystem::path(impact.Template).stem().string();
        const RgbaImage early = stage.After(0.08f, name + "-1");
        stage.After(0.25f, name + "-2");
        EXPECT_GT(stage.Around(early, before, 2.0f).*impact.Shows, 20)
            << impact.Template << " shows " << impact.What;
        stage.After(1.2f, name + "-3");
    }
}

// A fighter killed in view bleeds and falls to the ground as a ragdoll, in one piece.
TEST(EffectScreenshot, FighterKilledInViewFallsAsARagdoll) {
    EffectStage stage(4);
    ASSERT_EQ(FlowPlayer::State(), Veltrum::GameStateID::Game);
    const Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    ASSERT_FALSE(game.EnemiesBots.empty());
    ASSERT_TRUE(game.EnemiesBots.front().Bot);
    GameObject* bot = game.EnemiesBots.front().Bot->GetGameObject();
    const Vector3 place = bot->GetTransform()->Position();
    stage.Watch(place, 5.0f);
    stage.After(0.05f, "ragdoll-0-standing");
    BodyPart::HitData hit;
    hit.Velocity = glm::normalize(
        place - stage.View().world.GetEngine().Find("Effect Camera")->GetTransform()->Position());
    stage.Spawn("templates/impact_blood.json", place + Vector3(0.0f, 1.3f, 0.0f));
    for (int i = 0; i < 3; ++i) bot->GetComponent<Character>()->OnHit(hit);
    stage.After(0.1f, "ragdoll-1-hit");
    stage.After(0.6f, "ragdoll-2-falling");
    const Ref<GameObject> body = bot;
    float highest = -1e9f;
    stage.After(1.8f, "ragdoll-3-down");
    ASSERT_TRUE(body) << "the body lies a while before it goes";
    const Vector3 chest = bot->GetTransform()->Find("Body")->Position();
    for (const Rigidbody* bone : bot->GetComponentsInChildren<Rigidbody>(true)) {
        highest = std::max(highest, bone->GetTransform()->Position().y);
        EXPECT_LT(glm::distance(bone->GetTransform()->Position(), chest), 0.8f)
            << bone->GetGameObject()->GetName() << " lies apart from the body";
    }
    EXPECT_LT(highest, place.y + 0.8f) << "every part of the body is down on the ground";
}

}  // namespace
}  // namespace engine
