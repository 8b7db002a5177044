#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/input/AutopilotInput.h"

namespace engine {
class Transform;
}
class CharacterHealth;

// Plays the player's side the way a plain person would, with what a person perceives: the view,
// the opponents in sight, the ammunition on the HUD and the arena around. It walks between
// random spots, turns toward a visible opponent, aims, fires, reloads when low, throws a grenade
// at far groups now and then, and changes weapons from time to time. On the desktop it works the
// keys and the mouse; in touch mode the stick, a look finger and the on-screen buttons.
class PlayerAutopilot final : public engine::AutopilotInput::Pilot {
public:
    explicit PlayerAutopilot(bool touch = false) : _touch(touch) {}

    void Act(engine::ScriptedInput& hands, engine::Random& dice) override;

private:
    struct Intent {
        engine::Vector2 move{0.0f};
        engine::Vector2 look{0.0f};
        bool run = false;
        bool fire = false;
        bool aim = false;
        bool jump = false;
        bool reload = false;
        bool grenade = false;
        int weapon = -1;
    };

    Intent Decide(const engine::Transform& eye, const engine::Transform& body, engine::Random& dice);
    engine::Vector3 NextSpot(const engine::Vector3& position, engine::Random& dice) const;
    CharacterHealth* VisibleOpponent(const engine::Transform& eye);
    CharacterHealth* NearestInSight(const engine::Transform& eye);
    engine::Vector2 LookToward(const engine::Transform& eye, const engine::Vector3& point) const;
    void Desktop(engine::ScriptedInput& hands, const Intent& intent);
    void Touch(engine::ScriptedInput& hands, const Intent& intent);
    void Hold(engine::ScriptedInput& hands, engine::KeyCode key, bool held, bool& state);
    void Finger(engine::ScriptedInput& hands, int finger, const char* control, bool held, bool& state);
    void ReleaseAll(engine::ScriptedInput& hands);

    bool _touch;
    engine::Vector3 _waypoint{0.0f};
    bool _hasWaypoint = false;
    engine::Vector3 _lastPosition{0.0f};
    float _stuckTime = 0.0f;
    float _strafe = 0.0f;
    float _strafeTime = 0.0f;
    float _switchTime = 0.0f;
    bool _keys[16] = {};
    bool _sticking = false;
    bool _looking = false;
    engine::Vector2 _lookFinger{0.0f};
    // What the last glance saw, and the time until the next one.
    engine::Ref<CharacterHealth> _sighted;
    float _glanceTime = 0.0f;
    struct Candidate {
        CharacterHealth* health;
        engine::Vector3 point;
        float distance;
        int order;
    };
    // A glance's opponents in range, kept to spare an allocation per glance.
    std::vector<Candidate> _candidates;
};
