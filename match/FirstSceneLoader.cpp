/*
 * Loads the scene numbered _sceneIndex when the component starts, and logs an out-of-range error
 * instead of letting it leave Start.
 */
#include "match/FirstSceneLoader.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

void FirstSceneLoader::Start() {
    try {
        engine::SceneManager::Current().LoadScene(_sceneIndex);
    } catch (const std::out_of_range& error) {
        engine::Log::Error("FirstSceneLoader cannot open the scene " + std::to_string(_sceneIndex) + ": " +
                           error.what());
    }
}
