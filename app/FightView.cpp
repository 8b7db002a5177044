/*
 * Tells whether a picture taken now would show a living enemy bot. InView needs a main camera and
 * a match in play, then puts each bot slot through the cheap tests first: health, distance and
 * place on the screen. A ray from the camera to the chest comes last, and the first bot to pass
 * everything settles the answer.
 */
#include "app/FightView.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/BotMachineGun.h"
#include "combat/CharacterHealth.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"

namespace {

// Chest height above a fighter's feet.
constexpr float CHEST = 1.3f;

bool InMiddle(const engine::Vector3& screen) {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // With MIDDLE at 0.6 the margin is 0.2, so on a 1280 x 720 screen x must lie between 256 and
    // 1024 and y between 144 and 576.
    const float margin = (1.0f - FightView::MIDDLE) / 2.0f;
    return screen.z > 0.0f && screen.x > width * margin && screen.x < width * (1.0f - margin) &&
           screen.y > height * margin && screen.y < height * (1.0f - margin);
}

}  // namespace

bool FightView::InView() {
    const Veltrum::Bootstrap* framework = Veltrum::Bootstrap::Instance();
    const engine::Camera* camera = engine::Camera::Main();
    if (!framework || !camera || framework->GetCurrentGamestateID() != Veltrum::GameStateID::Game)
        return false;
    const engine::Vector3 eye = camera->GetTransform()->Position();
    const uint32_t layers =
        engine::Physics::DEFAULT_RAYCAST_LAYERS & ~engine::Engine::Current().Settings().LayerMask({"Debris"});
    for (const BotData& slot : framework->GetGameData()->EnemiesBots) {
        const BotMachineGun* bot = slot.Bot.Get();
        const CharacterHealth* health = bot ? bot->GetComponent<CharacterHealth>() : nullptr;
        if (!health || health->Health() == 0) continue;
        const engine::Vector3 chest = bot->GetTransform()->Position() + engine::Vector3(0.0f, CHEST, 0.0f);
        const float distance = glm::length(chest - eye);
        if (distance > RANGE || !InMiddle(camera->WorldToScreenPoint(chest))) continue;
        engine::RaycastHit hit;
        // The ray runs a metre past the chest to leave room for meeting the bot's collider. Roots
        // are compared because that collider may sit on a child object.
        if (engine::Physics::Raycast(eye, chest - eye, hit, distance + 1.0f, layers) &&
            hit.Transform->Root() == bot->GetTransform()->Root())
            return true;
    }
    return false;
}
