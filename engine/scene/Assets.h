#pragma once

#include <functional>
#include <memory>
#include <set>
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
    // Prepares to rewrite a live asset from its changed files: reads and checks them, throwing
    // ContentError when they cannot be used, and returns the step that writes the new values
    // into `live` (which cannot fail), so that every holder sees them.
    using Updater = std::function<std::function<void()>(const Asset& live, std::string_view name)>;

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

    // Kinds whose assets are updated where they stand when their files change, rather than made
    // anew for the objects read after.
    void RegisterUpdater(std::string prefix, Updater updater);

    struct Cached {
        std::shared_ptr<const Asset> Value;
        // The content files the asset was made from.
        std::set<std::string> Files;
    };
    using Cache = std::unordered_map<std::string, Cached>;

    // The cached assets made from any of `files`.
    std::vector<std::string> MadeFrom(const std::set<std::string>& files) const;
    // Null when the id's kind has no updater.
    const Updater* UpdaterOf(std::string_view id) const;
    const Cache& SavedCache() const { return _cache; }
    // The asset is made anew on its next use; holders keep the one they have.
    void Forget(const std::string& id) { _cache.erase(id); }
    // Puts a cache saved with SavedCache() back, after a trial read that failed.
    void Restore(Cache saved) { _cache = std::move(saved); }

private:
    std::unordered_map<std::string, Generator> _generators;
    std::unordered_map<std::string, Updater> _updaters;
    Cache _cache;
};

template <class A>
std::shared_ptr<const A> Assets::Load(std::string_view id) {
    auto typed = std::dynamic_pointer_cast<const A>(Load(id));
    if (!typed) throw ContentError("asset " + std::string(id) + " is not a " + DemangledName(typeid(A)));
    return typed;
}

}  // namespace engine
