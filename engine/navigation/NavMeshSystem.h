#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Vector.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshHit.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class GameObject;
class NavMeshAgent;
class Scene;

// The navigation mesh of the loaded level and the crowd of agents walking on it. Add it to the
// engine (`engine.AddModule(std::make_unique<NavMeshSystem>())`) before agents are enabled; build
// the mesh when a level loads. Advance moves the crowd in steps of a tenth of a second of
// scaled time; in the frames between, agents go on along their velocity.
class NavMeshSystem final : public EngineModule {
public:
    NavMeshSystem();
    ~NavMeshSystem() override;

    // The current engine's system; throws std::logic_error when it has none.
    static NavMeshSystem& Current();
    static NavMeshSystem* CurrentOrNull();

    // Builds from the scene's static, solid colliders (no rigid body above them, not triggers) and
    // puts every enabled agent on it. On failure (nothing walkable) logs a warning, keeps no mesh
    // and returns false.
    bool Build(const Scene& scene, const NavMeshBuildSettings& settings);
    // The same from objects outside any scene (a scene file read but not run).
    bool Build(std::span<GameObject* const> roots, const NavMeshBuildSettings& settings);
    // Builds from world-space triangles, normals (b - a) x (c - a) facing up on floors.
    bool Build(std::span<const Vector3> vertices, std::span<const int> indices,
               const NavMeshBuildSettings& settings);
    // Builds keep their meshes in this folder and take them from there when the same input comes
    // again (another run of the same level); an empty path keeps none. The last mesh built is
    // reused for the same input either way (a match started again).
    void SetCacheFolder(const std::filesystem::path& folder);
    // Drops the mesh; agents stay registered and attach to the next one.
    void Clear();
    bool IsBuilt() const { return _mesh != nullptr; }
    const NavMeshBuildSettings& BuildSettings() const { return _settings; }

    // The nearest point on the mesh within `maxDistance` of the point.
    NavMeshHit SamplePosition(const Vector3& point, float maxDistance) const;
    // Whether a walk on the mesh leads from the mesh near `from` to the mesh near `to`, both
    // within `reach` across and two metres up or down.
    bool Connects(const Vector3& from, const Vector3& to, float reach) const;

    void Advance(float deltaTime) override;

private:
    friend class NavMeshAgent;

    struct MeshFree {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryFree {
        void operator()(dtNavMeshQuery* query) const;
    };
    struct CrowdFree {
        void operator()(dtCrowd* crowd) const;
    };

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    static std::unique_ptr<dtCrowd, CrowdFree> MakeCrowd(dtNavMesh& mesh,
                                                         const NavMeshBuildSettings& settings, int room);
    static void TuneAvoidance(dtCrowd& crowd);
    // Moves the agents into a crowd with twice the room; false at the most agents a crowd takes.
    bool Grow();
    void Attach(NavMeshAgent& agent);
    void Detach(NavMeshAgent& agent);
    // The nearest mesh point within the box, or a miss.
    NavMeshHit Nearest(const Vector3& point, const Vector3& halfExtents, unsigned int* polygon) const;
    bool RequestMove(NavMeshAgent& agent, const Vector3& target);
    float RemainingDistance(const NavMeshAgent& agent) const;
    // Places the agent's object each frame; arrival is judged on the crowd's steps.
    void Follow(NavMeshAgent& agent, float deltaTime, bool stepped);
    void UpdateParameters(NavMeshAgent& agent);
    // The mesh data for the input: the last one built, a kept one, or a new build (then kept).
    std::vector<unsigned char> MeshData(std::span<const Vector3> vertices, std::span<const int> indices,
                                        const NavMeshBuildSettings& settings, std::string& failure);

    NavMeshBuildSettings _settings;
    std::unique_ptr<dtNavMesh, MeshFree> _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> _query;
    std::unique_ptr<dtCrowd, CrowdFree> _crowd;
    std::vector<NavMeshAgent*> _agents;
    float _sinceCrowdStep = 0.0f;
    std::optional<NavMeshCache> _cache;
    std::vector<unsigned char> _lastInput;
    std::vector<unsigned char> _lastData;
};

}  // namespace engine
