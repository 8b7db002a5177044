#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/animation/StateHook.h"
#include "engine/core/Asset.h"
#include "engine/core/Json.h"

namespace engine {

// Looks up an asset by id ("clip:rifle_shot") for content that refers to one.
using AssetResolver = std::function<std::shared_ptr<const Asset>(std::string_view id)>;

// State hook kinds by the name controller files use, e.g. "PlaySound". Modules register theirs
// before controllers are loaded.
class StateHooks {
public:
    // `settings` is the hook's entry in the controller file; `assets` may be empty.
    using Factory =
        std::function<std::shared_ptr<const StateHook>(const Json& settings, const AssetResolver& assets)>;

    static void Register(std::string name, Factory factory);
    // Throws ContentError for an unknown kind or settings the factory rejects.
    static std::shared_ptr<const StateHook> Create(std::string_view name, const Json& settings,
                                                   const AssetResolver& assets);

private:
    static std::unordered_map<std::string, Factory>& Factories();
};

}  // namespace engine
