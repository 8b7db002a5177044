#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {
class GameObject;
class NavMeshSystem;
}  // namespace engine

// The rules a match scene's points must keep so that every fighter can play: each spawn point
// (both bot spawners' and the player respawner's) and each patrol point stands on the navigation
// mesh and can be walked to from both sides' spawns, and no spawn point lies inside a
// spawn-shield volume (a fighter placed there would lose its shield at once). Scenes without bot
// spawners have no such points and pass.
class MapPointRules {
public:
    // How far off the mesh a point may stand and still count as on it.
    static constexpr float POINT_REACH = 0.7f;

    // One line per breach: "<scene>: <object path> at (x, y, z): <what>".
    static std::vector<std::string> Faults(const std::vector<engine::GameObject*>& roots,
                                           const engine::NavMeshSystem* mesh, const std::string& scene);
    // The same on a scene file's objects that were read but not run: the mesh is built from
    // their static colliders with the file's "navigation" settings.
    static std::vector<std::string> Faults(const std::vector<engine::GameObject*>& roots,
                                           const engine::Json& file, const std::string& scene);
};
