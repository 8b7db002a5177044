/*
 * Makes shared assets on demand and keeps them by id, with the content files each was made from.
 * Load answers from the cache or calls the generator registered for the id's prefix, which must be
 * registered beforehand. The recorded files later tell which cached assets a changed file touches,
 * and updaters are looked up by the same prefix.
 */
#include "engine/scene/Assets.h"

#include <algorithm>

#include "engine/scene/ContentReads.h"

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
    if (const auto cached = _cache.find(key); cached != _cache.end()) {
        // Nothing is read on a hit, so the files are noted again for whoever is recording reads
        // around this call.
        ContentReads::Note(cached->second.Files);
        return cached->second.Value;
    }
    const size_t colon = key.find(':');
    if (colon == std::string::npos)
        throw ContentError("\"" + key + "\" is not an asset id such as \"mesh:cube\"");
    // The prefix keeps its colon: "mesh:cube" splits into "mesh:" and "cube".
    const auto generator = _generators.find(key.substr(0, colon + 1));
    if (generator == _generators.end()) {
        throw ContentError("no generator for assets of kind \"" + key.substr(0, colon + 1) + "\" (" + key +
                           ")");
    }
    std::shared_ptr<const Asset> asset;
    const ContentReads::Recorder reads;
    try {
        asset = generator->second(std::string_view(key).substr(colon + 1));
    } catch (const std::exception& error) {
        throw ContentError("cannot make asset " + key + ": " + error.what());
    }
    if (!asset) throw ContentError("unknown asset " + key);
    // Reached only on success, so a failed id is tried afresh next time.
    _cache.emplace(key, Cached{asset, reads.Paths()});
    return asset;
}

void Assets::RegisterUpdater(std::string prefix, Updater updater) {
    _updaters[std::move(prefix)] = std::move(updater);
}

std::vector<std::string> Assets::MadeFrom(const std::set<std::string>& files) const {
    std::vector<std::string> ids;
    for (const auto& entry : _cache) {
        const auto& made = entry.second.Files;
        if (std::any_of(files.begin(), files.end(), [&](const std::string& f) { return made.count(f); }))
            ids.push_back(entry.first);
    }
    // The cache has no fixed order; sorting gives callers a repeatable one.
    std::sort(ids.begin(), ids.end());
    return ids;
}

const Assets::Updater* Assets::UpdaterOf(std::string_view id) const {
    const size_t colon = id.find(':');
    if (colon == std::string_view::npos) return nullptr;
    const auto updater = _updaters.find(std::string(id.substr(0, colon + 1)));
    return updater == _updaters.end() ? nullptr : &updater->second;
}

}  // namespace engine
