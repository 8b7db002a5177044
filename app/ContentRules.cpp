/*
 * Walks object trees and logs what the components on each object report as their own problems.
 * CheckContentRules starts CheckObject at each root; that recurses through the children, and
 * Report handles one component type at a time. Problems are logged where they are found, and the
 * counts are summed on the way back up.
 */
#include "app/ContentRules.h"

#include "combat/BotMachineGun.h"
#include "combat/BotSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "player/AutomaticGunScriptVrek.h"
#include "player/FpsController.h"
#include "player/HandgunScriptVrek.h"
#include "player/PlayerRespawner.h"

namespace {

// C must offer Problems(), whose texts follow the type name and a dot in the message. An object
// without the component adds nothing.
template <class C>
int Report(const engine::GameObject& object, const char* type, const std::string& where) {
    const auto* component = object.GetComponent<C>();
    if (!component) return 0;
    const std::vector<std::string> problems = component->Problems();
    for (const std::string& problem : problems) engine::Log::Error(where + ": " + type + "." + problem);
    return static_cast<int>(problems.size());
}

int CheckObject(const engine::GameObject& object, const std::string& file, const std::string& parentPath) {
    // The path grows on the way down, so a child "Gun" of root "Base" is reported as "Base/Gun".
    const std::string path = parentPath.empty() ? object.GetName() : parentPath + "/" + object.GetName();
    int errors = 0;
    if (const auto* spawner = object.GetComponent<BotSpawner>()) {
        for (const std::string& problem : spawner->Problems()) {
            engine::Log::Error(file + ": " + path + ": BotSpawner." + problem);
            ++errors;
        }
    }
    // A component type is checked only if it has a line here or, like BotSpawner, a block above.
    errors += Report<BotMachineGun>(object, "BotMachineGun", file + ": " + path);
    errors += Report<FPSControllerVrek::FpsController>(object, "FpsController", file + ": " + path);
    errors += Report<AutomaticGunScriptVrek>(object, "AutomaticGunScriptVrek", file + ": " + path);
    errors += Report<HandgunScriptVrek>(object, "HandgunScriptVrek", file + ": " + path);
    errors += Report<PlayerRespawner>(object, "PlayerRespawner", file + ": " + path);
    const engine::Transform& transform = *object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        errors += CheckObject(*transform.GetChild(i)->GetGameObject(), file, path);
    return errors;
}

}  // namespace

int CheckContentRules(const std::vector<engine::GameObject*>& roots, const std::string& file) {
    int errors = 0;
    for (const engine::GameObject* root : roots) errors += CheckObject(*root, file, "");
    return errors;
}
