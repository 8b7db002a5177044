#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeName.h"

namespace engine {

// Shared assets by id ("mesh:cube", "clip:rifle_shot"). The module that owns a kind of asset
// registers a generator for its prefix; each id is generated once and then shared.
class Assets {
public:
    // Makes the asset for the part of an id after the prefix; returns nullptr or throws when it
    // cannot.
    using Generator = std::function<std::shared_ptr<const Asset>(std::string_view name)>;

    static Assets& Instance();

    // `prefix` includes the colon: "mesh:". Registering a prefix again replaces its generator.
    void RegisterGenerator(std::string prefix, Generator generator);
    bool HasGenerator(std::string_view prefix) const;

    // Throws ContentError for an id without a registered prefix, or one its generator fails on.
    std::shared_ptr<const Asset> Load(std::string_view id);
    template <class A>
    std::shared_ptr<const A> Load(std::string_view id);

    // Forgets generated assets; holders keep theirs.
    void ClearCache() { _cache.clear(); }

private:
    std::unordered_map<std::string, Generator> _generators;
    std::unordered_map<std::string, std::shared_ptr<const Asset>> _cache;
};

template <class A>
std::shared_ptr<const A> Assets::Load(std::string_view id) {
    auto typed = std::dynamic_pointer_cast<const A>(Load(id));
    if (!typed) throw ContentError("asset " + std::string(id) + " is not a " + DemangledName(typeid(A)));
    return typed;
}

}  // namespace engine
