/*
 * Checks a scene's spawn and patrol points against its navigation mesh and spawn-shield boxes and
 * returns one text line per breach. Gather collects the points from the object roots, Origin picks
 * one reference spawn per side, and each point is then tested for standing on the mesh and for
 * being connected to both references. Spawns are also tested against the shield boxes. The
 * overload that takes a scene file builds its own mesh and passes it to the first. Points are bare
 * pointers into the scene's objects, so the roots must stay alive throughout.
 */
#include "app/MapPointRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/BotSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "player/PlayerRespawner.h"
#include "player/SpawnShieldTrigger.h"

namespace {

using engine::Transform;
using engine::Vector3;

struct Points {
    std::vector<const Transform*> commandos;
    std::vector<const Transform*> enemy;
    std::vector<const Transform*> patrol;
};

// Points shared by both spawners are checked once.
void Add(std::vector<const Transform*>& to, const std::vector<engine::Ref<Transform>>& refs) {
    // Null references are skipped and first-seen order is kept, which decides the spawn Origin
    // picks.
    for (const engine::Ref<Transform>& ref : refs) {
        const Transform* point = ref.Get();
        if (point && std::find(to.begin(), to.end(), point) == to.end()) to.push_back(point);
    }
}

// Only ever sets hasSpawners to true, so the caller must start it at false.
Points Gather(const std::vector<engine::GameObject*>& roots, bool& hasSpawners) {
    Points points;
    for (const engine::GameObject* root : roots) {
        for (const BotSpawner* spawner : root->GetComponentsInChildren<BotSpawner>(true)) {
            hasSpawners = true;
            Add(spawner->IsCommandos() ? points.commandos : points.enemy, spawner->SpawnPoints());
            Add(points.patrol, spawner->MovementPoints());
        }
        // The player's respawn points are judged as commandos spawns. They do not set hasSpawners,
        // so a scene with a respawner alone is not checked.
        for (const PlayerRespawner* respawner : root->GetComponentsInChildren<PlayerRespawner>(true))
            Add(points.commandos, respawner->_spawnPoints);
    }
    return points;
}

// Climbs from the point to its root, putting each parent in front: A under Spawns under Map gives
// "Map/Spawns/A".
std::string PathOf(const Transform& point) {
    std::string path = point.GetGameObject()->GetName();
    for (const Transform* parent = point.Parent(); parent; parent = parent->Parent())
        path = parent->GetGameObject()->GetName() + "/" + path;
    return path;
}

std::string Where(const std::string& scene, const Transform& point) {
    const Vector3 p = point.Position();
    char at[96];
    std::snprintf(at, sizeof at, " at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return scene + ": " + PathOf(point) + at + ": ";
}

// The first spawn of a side that stands on the mesh: the place that side walks from.
const Transform* Origin(const engine::NavMeshSystem& mesh, const std::vector<const Transform*>& spawns) {
    for (const Transform* spawn : spawns) {
        if (mesh.SamplePosition(spawn->Position(), MapPointRules::POINT_REACH).Hit) return spawn;
    }
    return nullptr;
}

// Compares in the box's local space, measured from its Center, with the faces counted as inside.
// With Center.x 1 and Size.x 4, local x may run from -1 to 3.
bool Inside(const engine::BoxCollider& box, const Vector3& point) {
    const Vector3 local = box.GetTransform()->InverseTransformPoint(point) - box.Center;
    return std::abs(local.x) <= box.Size.x * 0.5f && std::abs(local.y) <= box.Size.y * 0.5f &&
           std::abs(local.z) <= box.Size.z * 0.5f;
}

// A fighter appears this far above its spawn point and falls onto it.
const Transform* ShieldHolding(const std::vector<engine::GameObject*>& roots, const Transform& spawn) {
    const Vector3 placed = spawn.Position() + Vector3(0.0f, PlayerRespawner::SPAWN_HEIGHT, 0.0f);
    for (const engine::GameObject* root : roots) {
        for (const SpawnShieldTrigger* shield : root->GetComponentsInChildren<SpawnShieldTrigger>(true)) {
            const auto* box = shield->GetComponent<engine::BoxCollider>();
            // Either position is enough, since a low volume may hold only the point and a raised
            // one only the place of appearance.
            if (box && (Inside(*box, spawn.Position()) || Inside(*box, placed)))
                return shield->GetTransform();
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> MapPointRules::Faults(const std::vector<engine::GameObject*>& roots,
                                               const engine::NavMeshSystem* mesh, const std::string& scene) {
    bool hasSpawners = false;
    const Points points = Gather(roots, hasSpawners);
    if (!hasSpawners) return {};
    if (!mesh || !mesh->IsBuilt()) return {scene + ": the scene has bot spawners but no navigation mesh"};
    std::vector<std::string> faults;
    const Transform* commandos = Origin(*mesh, points.commandos);
    const Transform* enemy = Origin(*mesh, points.enemy);
    // The checks go on after this fault. A side without an origin just drops out of the connection
    // test below, so the points are still held against the other side.
    if (!commandos || !enemy) faults.push_back(scene + ": a side has no spawn point on the navigation mesh");
    for (const std::vector<const Transform*>* group : {&points.commandos, &points.enemy, &points.patrol}) {
        for (const Transform* point : *group) {
            const Vector3 p = point->Position();
            // A point off the mesh gets this fault alone and no connection fault, but a spawn can
            // still get a second line for a shield volume.
            if (!mesh->SamplePosition(p, POINT_REACH).Hit) {
                faults.push_back(Where(scene, *point) + "off the navigation mesh");
            } else if ((commandos && !mesh->Connects(commandos->Position(), p, POINT_REACH)) ||
                       (enemy && !mesh->Connects(enemy->Position(), p, POINT_REACH))) {
                faults.push_back(Where(scene, *point) + "cannot be walked to from both sides' spawns");
            }
            if (group == &points.patrol) continue;
            if (const Transform* shield = ShieldHolding(roots, *point))
                faults.push_back(Where(scene, *point) + "lies inside the spawn-shield volume " +
                                 PathOf(*shield) + ", which would end the shield of a fighter placed there");
        }
    }
    return faults;
}

std::vector<std::string> MapPointRules::Faults(const std::vector<engine::GameObject*>& roots,
                                               const engine::Json& file, const std::string& scene) {
    engine::NavMeshSystem mesh;
    // Without a "navigation" member the mesh stays unbuilt, which the other overload reports if
    // the scene has bot spawners.
    if (file.is_object() && file.contains("navigation"))
        mesh.Build(roots, engine::NavMeshBuildSettings::FromJson(file["navigation"]));
    return Faults(roots, &mesh, scene);
}
