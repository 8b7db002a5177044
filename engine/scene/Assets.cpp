#include "engine/scene/Assets.h"

namespace engine {

Assets& Assets::Instance() {
    static Assets assets;
    return assets;
}

void Assets::RegisterGenerator(std::string prefix, Generator generator) {
    _generators[std::move(prefix)] = std::move(generator);
}

bool Assets::HasGenerator(std::string_view prefix) const {
    return _generators.count(std::string(prefix)) > 0;
}

std::shared_ptr<const Asset> Assets::Load(std::string_view id) {
    const std::string key(id);
    if (const auto cached = _cache.find(key); cached != _cache.end()) return cached->second;
    const size_t colon = key.find(':');
    if (colon == std::string::npos)
        throw ContentError("\"" + key + "\" is not an asset id such as \"mesh:cube\"");
    const auto generator = _generators.find(key.substr(0, colon + 1));
    if (generator == _generators.end()) {
        throw ContentError("no generator for assets of kind \"" + key.substr(0, colon + 1) + "\" (" + key +
                           ")");
    }
    std::shared_ptr<const Asset> asset;
    try {
        asset = generator->second(std::string_view(key).substr(colon + 1));
    } catch (const std::exception& error) {
        throw ContentError("cannot make asset " + key + ": " + error.what());
    }
    if (!asset) throw ContentError("unknown asset " + key);
    _cache.emplace(key, asset);
    return asset;
}

}  // namespace engine
