/*
 * Plays through scripted input: Act has Decide turn the view, the body position and the game data
 * into one Intent, then passes it to Desktop or Touch, which work the virtual controls. Buttons
 * are pressed and released on changes only, with the held states kept in _keys. The timers for
 * glances, strafing, getting stuck and weapon changes count unscaled time and carry over between
 * calls, as do the waypoint and the sighted opponent. When play is off or paused, ReleaseAll lets
 * go of what is held and clears those states.
 */
#include "player/PlayerAutopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "combat/BotMachineGun.h"
#include "combat/CharacterHealth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/RectTransform.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "framework/PlayerData.h"
#include "player/PlayerGame.h"

namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

// Added to an opponent's position to get the point that is both aimed at and ray-tested.
constexpr float AIM_HEIGHT = 1.3f;
constexpr float SIGHT_RANGE = 60.0f;
constexpr float WANDER_RADIUS = 15.0f;
constexpr float ARRIVAL = 1.5f;
// Chance that a new waypoint is drawn around an opponent; otherwise it is drawn around the origin.
constexpr float SEEK_CHANCE = 0.7f;
constexpr float SEEK_SPREAD = 5.0f;
constexpr float FIRE_TOLERANCE = 2.5f;
constexpr float AIM_DISTANCE = 12.0f;
constexpr float CLOSE_IN_DISTANCE = 15.0f;
constexpr float GRENADE_DISTANCE = 27.0f;
// Rolled on each frame with a far target in view, so about one throw is expected per 250 such
// frames.
constexpr float GRENADE_CHANCE = 0.004f;
constexpr int LOW_AMMO = 3;
constexpr float MAX_HAND_SPEED = 4000.0f;
// Share of the remaining turn a hand makes good in one frame.
constexpr float HAND_GAIN = 0.12f;
// The project's mouse axes scale travel by this; touch look takes pixels as they are.
constexpr float MOUSE_AXIS_SCALE = 0.1f;
// How far the stick finger is pushed from the stick's centre when running; walking uses 0.7 of it,
// which is 63.
constexpr float STICK_RADIUS = 90.0f;
// A person takes in who is in sight about this often; between glances the one last seen is
// followed wherever it goes. Looking each frame would cost a ray per opponent per frame.
constexpr float GLANCE_INTERVAL = 0.1f;

// Indexes into _keys. W to TWO follow the order of the key array in ReleaseAll, so the two must
// change together. The last three stand in the order of fingers 2, 3 and 4, which ReleaseAll also
// relies on. Touch mode reuses RELOAD, GRENADE and ONE for fingers 5, 6 and 7. The highest value,
// 15, just fits the 16 entries of _keys.
enum Slot {
    W,
    S,
    A,
    D,
    RUN,
    JUMP,
    FIRE,
    AIM,
    RELOAD,
    GRENADE,
    ONE,
    TWO,
    STICK,
    FIRE_FINGER,
    AIM_FINGER,
    JUMP_FINGER
};

// Heading about the y axis in degrees: 0 along +z, 90 along +x.
float Yaw(const Vector3& d) {
    return std::atan2(d.x, d.z) * engine::Math::RAD_TO_DEG;
}

// Expects a unit vector. The clamp keeps a y that rounding has pushed slightly past 1 from making
// asin return NaN.
float Pitch(const Vector3& d) {
    return std::asin(std::clamp(d.y, -1.0f, 1.0f)) * engine::Math::RAD_TO_DEG;
}

bool Playing() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    return bootstrap && bootstrap->GetGameData() &&
           bootstrap->GetCurrentGamestateID() == Veltrum::GameStateID::Game;
}

// Gives (0, 0) when the object or its rect is not found, so a press then lands at the screen
// origin.
Vector2 ControlCentre(const char* name) {
    const engine::GameObject* object = engine::Engine::Current().Find(name);
    const engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect().Center() : Vector2(0.0f);
}

}  // namespace

void PlayerAutopilot::Act(engine::ScriptedInput& hands, engine::Random& dice) {
    // Paused, a player's hands leave the controls (and the mouse, which would hide the UI
    // selection of a pad).
    if (!Playing() || !PlayerGame::Data().Player || PlayerGame::Paused()) {
        ReleaseAll(hands);
        return;
    }
    const engine::Camera* camera = engine::Camera::Main();
    // With no camera there is no view to steer, and held controls stay as they are until a later
    // call.
    if (!camera) return;
    const Intent intent = Decide(*camera->GetTransform(), *PlayerGame::Data().Player, dice);
    if (_touch) {
        Touch(hands, intent);
    } else {
        Desktop(hands, intent);
    }
}

CharacterHealth* PlayerAutopilot::VisibleOpponent(const engine::Transform& eye) {
    _glanceTime -= engine::Time::UnscaledDeltaTime();
    // Rays are cast only when this runs out, but health is read on each call, so a target that
    // dies between glances is dropped at once. At 60 frames per second a glance comes about every
    // sixth frame.
    if (_glanceTime <= 0.0f) {
        _sighted = NearestInSight(eye);
        _glanceTime = GLANCE_INTERVAL;
    }
    CharacterHealth* opponent = _sighted.Get();
    return opponent && opponent->Health() > 0 ? opponent : nullptr;
}

CharacterHealth* PlayerAutopilot::NearestInSight(const engine::Transform& eye) {
    // Living opponents in range, nearest first (the list's order among equals): the first one in
    // sight is the nearest in sight, so nobody farther needs a ray.
    const Vector3 from = eye.Position();
    _candidates.clear();
    for (const BotData& slot : PlayerGame::Data().EnemiesBots) {
        BotMachineGun* bot = slot.Bot.Get();
        CharacterHealth* health = bot ? bot->GetComponent<CharacterHealth>() : nullptr;
        if (!health || health->Health() == 0) continue;
        const Vector3 point = bot->GetTransform()->Position() + Vector3(0.0f, AIM_HEIGHT, 0.0f);
        const float distance = glm::length(point - from);
        if (distance < SIGHT_RANGE)
            _candidates.push_back({health, point, distance, static_cast<int>(_candidates.size())});
    }
    // std::sort is not stable, so the order number decides between equal distances and keeps the
    // result repeatable.
    std::sort(_candidates.begin(), _candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    // Objects on the Debris layer do not block the view.
    const uint32_t layers =
        engine::Physics::DEFAULT_RAYCAST_LAYERS & ~engine::Engine::Current().Settings().LayerMask({"Debris"});
    for (const Candidate& candidate : _candidates) {
        engine::RaycastHit hit;
        // The ray runs one unit past the aim point; hitting nothing at all does not count as
        // seeing the opponent.
        if (!engine::Physics::Raycast(from, candidate.point - from, hit, candidate.distance + 1.0f, layers))
            continue;
        // Comparing roots accepts a hit on any part of the opponent's hierarchy. Whatever else the
        // ray meets hides this candidate, and the next nearest is tried.
        if (hit.Transform->Root() == candidate.health->GetTransform()->Root()) return candidate.health;
    }
    return nullptr;
}

// Gives this frame's mouse travel, covering 12 percent of the remaining turn, so the view slows
// down as it nears the point. With a sensitivity of 2 and a frame as long as the fixed step, a
// pixel turns 0.2 degrees, and a yaw of 10 degrees asks for 10 * 0.12 / 0.2 = 6 pixels.
Vector2 PlayerAutopilot::LookToward(const engine::Transform& eye, const Vector3& point) const {
    const Vector3 forward = eye.Forward();
    const Vector3 wanted = engine::Math::Normalize(point - eye.Position());
    // Yaw jumps from 180 to -180, so its difference goes through DeltaAngle; pitch stays within 90
    // degrees either way and can be subtracted directly.
    const float yaw = engine::Math::DeltaAngle(Yaw(forward), Yaw(wanted));
    const float pitch = Pitch(wanted) - Pitch(forward);
    // Degrees the view turns per pixel of mouse travel in one frame, as the player has set it.
    const float steps = engine::Time::UnscaledDeltaTime() / engine::Time::FixedDeltaTime();
    // The floor avoids a division by zero when the sensitivity or the frame time is 0.
    const float perPixel = std::max(1e-5f, MOUSE_AXIS_SCALE * PlayerGame::Settings().Sensitivity * steps);
    const Vector2 hand(yaw * HAND_GAIN / perPixel, pitch * HAND_GAIN / perPixel);
    return glm::clamp(hand, Vector2(-MAX_HAND_SPEED), Vector2(MAX_HAND_SPEED));
}

Vector3 PlayerAutopilot::NextSpot(const Vector3& position, engine::Random& dice) const {
    // Mostly toward where the fighting is heard: somewhere near a living opponent (counted, then
    // the one drawn found by a second walk, so no list is built).
    const std::vector<BotData>& slots = PlayerGame::Data().EnemiesBots;
    const auto living = [](const BotData& slot) { return slot.Bot.Get() != nullptr; };
    const int opponents = static_cast<int>(std::count_if(slots.begin(), slots.end(), living));
    Vector3 centre(0.0f);
    float spread = WANDER_RADIUS;
    if (opponents > 0 && dice.Value() < SEEK_CHANCE) {
        int pick = dice.Range(0, opponents);
        for (const BotData& slot : slots) {
            // The count runs down over matching slots only: with pick at 1, the first one lowers
            // it to 0 and the second is taken. It then turns negative, so no later slot matches.
            if (living(slot) && pick-- == 0) centre = slot.Bot->GetTransform()->Position();
        }
        spread = SEEK_SPREAD;
    }
    // Clamping keeps the spot inside the wander square even near an opponent at its edge: a centre
    // of 13 with an offset of 4 gives 15, not 17.
    const float x = std::clamp(centre.x + dice.Range(-spread, spread), -WANDER_RADIUS, WANDER_RADIUS);
    const float z = std::clamp(centre.z + dice.Range(-spread, spread), -WANDER_RADIUS, WANDER_RADIUS);
    return Vector3(x, position.y, z);
}

// Builds one frame's wishes. An opponent steers looking, firing, aiming, side-stepping and
// grenades; without one, the waypoint steers looking, walking and running, and low ammunition asks
// for a reload. The stuck check and the weapon timer follow the branches because they apply to
// both.
PlayerAutopilot::Intent PlayerAutopilot::Decide(const engine::Transform& eye, const engine::Transform& body,
                                                engine::Random& dice) {
    Intent intent;
    const float dt = engine::Time::UnscaledDeltaTime();
    const Vector3 position = body.Position();
    CharacterHealth* opponent = VisibleOpponent(eye);
    if (opponent) {
        const Vector3 point = opponent->GetTransform()->Position() + Vector3(0.0f, AIM_HEIGHT, 0.0f);
        intent.look = LookToward(eye, point);
        const Vector3 to = engine::Math::Normalize(point - eye.Position());
        const float error = engine::Math::Angle(eye.Forward(), to);
        const float distance = glm::length(point - eye.Position());
        intent.fire = error < FIRE_TOLERANCE;
        intent.aim = distance > AIM_DISTANCE;
        _strafeTime -= dt;
        // A side is kept for roughly 0.6 to 1.5 seconds, so the steps do not flicker from frame to
        // frame.
        if (_strafeTime <= 0.0f) {
            _strafe = static_cast<float>(dice.Range(-1, 2));
            _strafeTime = dice.Range(0.6f, 1.5f);
        }
        // Far targets are closed in on; near ones are fought side-stepping.
        intent.move = Vector2(_strafe, distance > CLOSE_IN_DISTANCE ? 1.0f : 0.0f);
        intent.grenade = distance > GRENADE_DISTANCE && dice.Value() < GRENADE_CHANCE;
    } else {
        // Measured on the ground plane, so a difference in height cannot keep the waypoint from
        // being reached.
        if (!_hasWaypoint ||
            glm::length(Vector2(position.x - _waypoint.x, position.z - _waypoint.z)) < ARRIVAL) {
            _waypoint = NextSpot(position, dice);
            _hasWaypoint = true;
        }
        // Taken at eye height, which levels the view while walking.
        const Vector3 ahead(_waypoint.x, eye.Position().y, _waypoint.z);
        intent.look = LookToward(eye, ahead);
        const Vector3 flat =
            engine::Math::Normalize(Vector3(ahead.x - position.x, 0.0f, ahead.z - position.z));
        const float turn = std::abs(engine::Math::DeltaAngle(Yaw(eye.Forward()), Yaw(flat)));
        // Turning comes before walking: at 30 degrees or more the player stands and turns, below
        // 30 it walks, and below 15 with more than 6 units left it runs.
        if (turn < 30.0f) intent.move = Vector2(0.0f, 1.0f);
        intent.run = turn < 15.0f && glm::length(ahead - position) > 6.0f;
        intent.reload = PlayerGame::Data().WeaponAmmo <= LOW_AMMO;
    }
    // Someone who does not get anywhere hops and picks another spot.
    const bool moving = glm::length(intent.move) > 0.0f;
    // Moving less than 0.02 units in a frame while wanting to move adds to the stuck time; a
    // single freer frame sets it back to 0.
    _stuckTime = moving && glm::length(position - _lastPosition) < 0.02f ? _stuckTime + dt : 0.0f;
    _lastPosition = position;
    if (_stuckTime > 1.0f) {
        intent.jump = true;
        _hasWaypoint = false;
        // The reset makes the jump last one frame, and another needs more than a second without
        // progress.
        _stuckTime = 0.0f;
    }
    _switchTime -= dt;
    // The timer starts at 0, so the first decision already picks a weapon. In frames without a
    // pick, weapon stays -1, which releases the key.
    if (_switchTime <= 0.0f) {
        intent.weapon = dice.Range(0, 2);
        _switchTime = dice.Range(15.0f, 30.0f);
    }
    return intent;
}

// Sends an event only when the wish differs from state. Each key needs its own slot in _keys,
// since ReleaseAll goes by those slots.
void PlayerAutopilot::Hold(engine::ScriptedInput& hands, KeyCode key, bool held, bool& state) {
    if (held == state) return;
    state = held;
    if (held) {
        hands.PressKey(key);
    } else {
        hands.ReleaseKey(key);
    }
}

void PlayerAutopilot::Desktop(engine::ScriptedInput& hands, const Intent& intent) {
    Hold(hands, KeyCode::W, intent.move.y > 0.0f, _keys[W]);
    Hold(hands, KeyCode::S, intent.move.y < 0.0f, _keys[S]);
    Hold(hands, KeyCode::A, intent.move.x < 0.0f, _keys[A]);
    Hold(hands, KeyCode::D, intent.move.x > 0.0f, _keys[D]);
    Hold(hands, KeyCode::LeftShift, intent.run, _keys[RUN]);
    Hold(hands, KeyCode::Space, intent.jump, _keys[JUMP]);
    Hold(hands, KeyCode::Mouse0, intent.fire, _keys[FIRE]);
    Hold(hands, KeyCode::Mouse1, intent.aim, _keys[AIM]);
    Hold(hands, KeyCode::R, intent.reload, _keys[RELOAD]);
    Hold(hands, KeyCode::G, intent.grenade, _keys[GRENADE]);
    Hold(hands, KeyCode::Alpha1, intent.weapon == 0, _keys[ONE]);
    Hold(hands, KeyCode::Alpha2, intent.weapon == 1, _keys[TWO]);
    if (intent.look != Vector2(0.0f)) hands.MoveMouseBy(intent.look);
}

void PlayerAutopilot::Finger(engine::ScriptedInput& hands, int finger, const char* control, bool held,
                             bool& state) {
    if (held == state) return;
    state = held;
    if (held) {
        // The centre is looked up at the press only, so a held finger does not follow a control
        // that moves.
        hands.FingerDown(finger, ControlCentre(control));
    } else {
        hands.FingerUp(finger);
    }
}

// Uses fixed finger numbers: 0 for the stick, 1 for looking and 2 to 7 for the buttons. ReleaseAll
// repeats these numbers, so a change here must be made there too.
void PlayerAutopilot::Touch(engine::ScriptedInput& hands, const Intent& intent) {
    // Three fingers on the glass turn nothing: a shooter stands still, a walker does not shoot.
    const bool walk = !intent.fire && glm::length(intent.move) > 0.0f;
    const Vector2 stick = ControlCentre("Joystick");
    if (walk && !_sticking) {
        hands.FingerDown(0, stick);
        _sticking = true;
    } else if (!walk && _sticking) {
        hands.FingerUp(0);
        _sticking = false;
    }
    if (_sticking) {
        // The normalize never sees a zero vector: at this point _sticking equals walk, and walk
        // requires a move longer than 0.
        const Vector2 run = intent.run ? Vector2(0.0f, 1.0f) : glm::normalize(intent.move) * 0.7f;
        hands.FingerMoveTo(0, stick + run * STICK_RADIUS);
    }
    const Vector2 screen(static_cast<float>(engine::Screen::Width()),
                         static_cast<float>(engine::Screen::Height()));
    const Vector2 rest(screen.x * 0.55f, screen.y * 0.6f);
    // LookToward answers in mouse travel that the axes scale by 0.1, while touch pixels count in
    // full, so a travel of 60 becomes a drag of 6.
    const Vector2 drag = intent.look * MOUSE_AXIS_SCALE;
    const Vector2 next = _lookFinger + drag;
    const bool offScreen = next.x < 0.0f || next.y < 0.0f || next.x > screen.x || next.y > screen.y;
    // A finger about to leave the screen is lifted and set down at the rest point, and that
    // frame's drag is dropped. On a 1280 by 720 screen, a next x of 1290 puts it back at (704,
    // 432).
    if (!_looking || offScreen) {
        if (_looking) hands.FingerUp(1);
        hands.FingerDown(1, rest);
        _lookFinger = rest;
        _looking = true;
    } else if (drag != Vector2(0.0f)) {
        _lookFinger = next;
        hands.FingerMoveTo(1, _lookFinger);
    }
    Finger(hands, 2, "Fire", intent.fire, _keys[FIRE_FINGER]);
    // Touch aims only while firing; the desktop side aims on distance alone.
    Finger(hands, 3, "Scope", intent.aim && intent.fire, _keys[AIM_FINGER]);
    Finger(hands, 4, "Jump", intent.jump, _keys[JUMP_FINGER]);
    Finger(hands, 5, "Reload", intent.reload, _keys[RELOAD]);
    Finger(hands, 6, "Grenade", intent.grenade, _keys[GRENADE]);
    // Either weapon index presses the same button, and the following -1 lifts the finger.
    Finger(hands, 7, "Switch", intent.weapon >= 0, _keys[ONE]);
}

// Releases only what is marked as held, so calling it on every paused frame sends nothing twice.
void PlayerAutopilot::ReleaseAll(engine::ScriptedInput& hands) {
    const KeyCode keys[] = {KeyCode::W,         KeyCode::S,     KeyCode::A,      KeyCode::D,
                            KeyCode::LeftShift, KeyCode::Space, KeyCode::Mouse0, KeyCode::Mouse1,
                            KeyCode::R,         KeyCode::G,     KeyCode::Alpha1, KeyCode::Alpha2};
    for (int i = 0; i < 12; ++i) {
        if (_keys[i] && !_touch) hands.ReleaseKey(keys[i]);
        // Of these slots, touch mode sets only RELOAD, GRENADE and ONE, which belong to fingers 5,
        // 6 and 7.
        if (_keys[i] && _touch && i >= RELOAD) hands.FingerUp(i == RELOAD ? 5 : i == GRENADE ? 6 : 7);
        _keys[i] = false;
    }
    for (int finger : {2, 3, 4}) {
        // Finger 2 reads FIRE_FINGER, finger 3 AIM_FINGER and finger 4 JUMP_FINGER.
        if (_keys[FIRE_FINGER + finger - 2]) hands.FingerUp(finger);
        _keys[FIRE_FINGER + finger - 2] = false;
    }
    if (_sticking) hands.FingerUp(0);
    if (_looking) hands.FingerUp(1);
    // Cleared so that Touch puts both fingers down anew when play goes on.
    _sticking = false;
    _looking = false;
}
