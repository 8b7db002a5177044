/*
 * Keeps a process-wide table from hook name to factory; Create looks the name up and hands the
 * settings and resolver to the factory found.
 */
#include "engine/animation/StateHooks.h"

#include "engine/core/ContentError.h"

namespace engine {

std::unordered_map<std::string, StateHooks::Factory>& StateHooks::Factories() {
    // Built on first use, so a Register call during static initialisation still finds a
    // constructed map.
    static std::unordered_map<std::string, Factory> factories;
    return factories;
}

void StateHooks::Register(std::string name, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[std::move(name)] = std::move(factory);
}

std::shared_ptr<const StateHook> StateHooks::Create(std::string_view name, const Json& settings,
                                                    const AssetResolver& assets) {
    const auto found = Factories().find(std::string(name));
    if (found == Factories().end()) throw ContentError("unknown state hook '" + std::string(name) + "'");
    return found->second(settings, assets);
}

}  // namespace engine
