#include "engine/navigation/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The crowd walks over every slot it has each step, used or not, so it starts with room for a
// 20 v 20 match and its fallen, and doubles when full.
constexpr int FIRST_AGENT_ROOM = 64;
constexpr int MAX_AGENTS = 256;
constexpr int MAX_SEARCH_NODES = 4096;
constexpr int MAX_PATH_CORNERS = 256;
// How far a point may lie from the mesh and still count as on it; a second, wider search finds
// the nearest mesh point for destinations further away.
constexpr float NEAR_REACH = 2.0f;
constexpr float FAR_REACH = 50.0f;
constexpr float ARRIVAL_MARGIN = 0.1f;
// Seconds between the crowd's steps: its paths and avoidance need not follow every frame. A
// fighter walks half a metre in a step, and gliding along its velocity keeps it within a few
// centimetres of the mesh.
constexpr float CROWD_STEP = 0.1f;

Vector3 FromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

// Whether the crowd steers the agent toward something among others. One standing still (arrived,
// or held at zero velocity) would only ever pick zero velocity, and one with nobody near has
// nobody to avoid (its corridor already keeps it off the walls), so both skip the velocity
// sampling.
bool Steering(const dtCrowdAgent& agent) {
    if (agent.targetState == DT_CROWDAGENT_TARGET_NONE || agent.nneis == 0) return false;
    return agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY || dtVlenSqr(agent.targetPos) > 0.0f;
}

// Neighbours and walls within this many radii shape the avoidance: about a second of walking.
constexpr float QUERY_RANGE_RADII = 8.0f;
constexpr float PATH_OPTIMIZATION_RADII = 30.0f;

dtCrowdAgentParams CrowdParameters(const NavMeshAgent& agent, bool steering) {
    dtCrowdAgentParams params{};
    params.radius = agent.Radius;
    params.height = agent.Height;
    params.maxAcceleration = agent.Acceleration;
    params.maxSpeed = agent.Speed;
    params.collisionQueryRange = agent.Radius * QUERY_RANGE_RADII;
    params.pathOptimizationRange = agent.Radius * PATH_OPTIMIZATION_RADII;
    // The corridor is string-pulled every update; the extra visibility shortcuts cost a ray each
    // update for paths that topology optimisation already straightens.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (steering) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.separationWeight = 2.0f;
    params.userData = const_cast<NavMeshAgent*>(&agent);
    return params;
}

// An object in a scene counts while active there; one read from a file but not placed in a scene
// is never active there, so its own flags and its parents' decide.
bool Counts(const Collider& collider) {
    const GameObject& object = *collider.GetGameObject();
    if (object.GetScene()) return object.ActiveInHierarchy();
    for (const Transform* at = collider.GetTransform(); at; at = at->Parent()) {
        if (!at->GetGameObject()->ActiveSelf()) return false;
    }
    return true;
}

void AppendStaticGeometry(std::span<GameObject* const> roots, std::vector<Vector3>& vertices,
                          std::vector<int>& indices) {
    for (const GameObject* root : roots) {
        for (const Collider* collider : root->GetComponentsInChildren<Collider>(true)) {
            if (!Counts(*collider) || !collider->Enabled() || collider->IsTrigger ||
                collider->GetComponentInParent<Rigidbody>())
                continue;
            collider->AppendTriangles(vertices, indices);
        }
    }
}

}  // namespace

void NavMeshSystem::MeshFree::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMeshSystem::QueryFree::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}
void NavMeshSystem::CrowdFree::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavMeshSystem::NavMeshSystem() = default;

NavMeshSystem::~NavMeshSystem() {
    for (NavMeshAgent* agent : _agents) {
        agent->_crowdIndex = -1;
        agent->_system = nullptr;
    }
}

NavMeshSystem& NavMeshSystem::Current() {
    NavMeshSystem* system = CurrentOrNull();
    if (!system) throw std::logic_error("no navigation: add a NavMeshSystem module to the engine first");
    return *system;
}

NavMeshSystem* NavMeshSystem::CurrentOrNull() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetModule<NavMeshSystem>() : nullptr;
}

bool NavMeshSystem::Build(const Scene& scene, const NavMeshBuildSettings& settings) {
    return Build(scene.RootObjects(), settings);
}

bool NavMeshSystem::Build(std::span<GameObject* const> roots, const NavMeshBuildSettings& settings) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    AppendStaticGeometry(roots, vertices, indices);
    return Build(vertices, indices, settings);
}

bool NavMeshSystem::Build(std::span<const Vector3> vertices, std::span<const int> indices,
                          const NavMeshBuildSettings& settings) {
    Clear();
    std::string failure;
    const std::vector<unsigned char> data = MeshData(vertices, indices, settings, failure);
    std::unique_ptr<dtNavMesh, MeshFree> mesh(data.empty() ? nullptr : NavMeshBuilder::FromData(data));
    if (!data.empty() && !mesh) failure = "the mesh data was rejected";
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    if (mesh && dtStatusFailed(query->init(mesh.get(), MAX_SEARCH_NODES)))
        failure = "the path search could not start";
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    if (mesh && failure.empty()) {
        crowd = MakeCrowd(*mesh, settings, FIRST_AGENT_ROOM);
        if (!crowd) failure = "the crowd could not start";
    }
    if (!failure.empty()) {
        Log::Warning("Navigation mesh not built: " + failure);
        return false;
    }
    _settings = settings;
    _mesh = std::move(mesh);
    _query = std::move(query);
    _crowd = std::move(crowd);
    for (NavMeshAgent* agent : _agents) Attach(*agent);
    return true;
}

std::vector<unsigned char> NavMeshSystem::MeshData(std::span<const Vector3> vertices,
                                                   std::span<const int> indices,
                                                   const NavMeshBuildSettings& settings,
                                                   std::string& failure) {
    std::vector<unsigned char> input = NavMeshBuilder::Input(vertices, indices, settings);
    if (input == _lastInput && !_lastData.empty()) return _lastData;
    std::optional<std::vector<unsigned char>> kept = _cache ? _cache->Find(input) : std::nullopt;
    // Detour checks the data's header; kept data it refuses is built again.
    if (kept && !std::unique_ptr<dtNavMesh, MeshFree>(NavMeshBuilder::FromData(*kept))) kept.reset();
    std::vector<unsigned char> data =
        kept ? std::move(*kept) : NavMeshBuilder::BuildData(vertices, indices, settings, failure);
    if (data.empty()) return data;
    if (_cache && !kept) _cache->Keep(input, data);
    _lastInput = std::move(input);
    _lastData = data;
    return data;
}

void NavMeshSystem::SetCacheFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        _cache.reset();
    } else {
        _cache.emplace(folder);
    }
}

std::unique_ptr<dtCrowd, NavMeshSystem::CrowdFree> NavMeshSystem::MakeCrowd(
    dtNavMesh& mesh, const NavMeshBuildSettings& settings, int room) {
    std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
    if (!crowd->init(room, std::max(settings.AgentRadius * 4.0f, 2.0f), &mesh)) return nullptr;
    TuneAvoidance(*crowd);
    return crowd;
}

bool NavMeshSystem::Grow() {
    const int room = _crowd->getAgentCount() * 2;
    if (room > MAX_AGENTS) return false;
    std::unique_ptr<dtCrowd, CrowdFree> crowd = MakeCrowd(*_mesh, _settings, room);
    if (!crowd) return false;
    // Moved over in slot order, every agent keeps its slot.
    std::vector<NavMeshAgent*> moving;
    for (NavMeshAgent* agent : _agents) {
        if (agent->_crowdIndex >= 0) moving.push_back(agent);
    }
    std::sort(moving.begin(), moving.end(),
              [](const NavMeshAgent* a, const NavMeshAgent* b) { return a->_crowdIndex < b->_crowdIndex; });
    for (NavMeshAgent* agent : moving) {
        const dtCrowdAgent& old = *_crowd->getAgent(agent->_crowdIndex);
        agent->_crowdIndex = crowd->addAgent(old.npos, &old.params);
        dtCrowdAgent& moved = *crowd->getEditableAgent(agent->_crowdIndex);
        dtVcopy(moved.vel, old.vel);
        dtVcopy(moved.dvel, old.dvel);
        dtVcopy(moved.nvel, old.nvel);
        // A velocity request keeps its velocity in the target's place; a path is planned again.
        if (old.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            crowd->requestMoveVelocity(agent->_crowdIndex, old.targetPos);
        } else if (old.targetState != DT_CROWDAGENT_TARGET_NONE && old.targetRef) {
            crowd->requestMoveTarget(agent->_crowdIndex, old.targetRef, old.targetPos);
        }
    }
    _crowd = std::move(crowd);
    return true;
}

void NavMeshSystem::TuneAvoidance(dtCrowd& crowd) {
    // The crowd's own default refines its pick five times over the same pattern of 7 directions
    // by 2 rings; fighters dodging each other need one pass, and avoidance is the crowd's largest
    // cost.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    crowd.setObstacleAvoidanceParams(0, &params);
}

void NavMeshSystem::Clear() {
    for (NavMeshAgent* agent : _agents) agent->_crowdIndex = -1;
    _crowd.reset();
    _query.reset();
    _mesh.reset();
}

NavMeshHit NavMeshSystem::SamplePosition(const Vector3& point, float maxDistance) const {
    NavMeshHit hit = Nearest(point, Vector3(maxDistance), nullptr);
    if (hit.Hit && hit.Distance > maxDistance) hit = NavMeshHit{};
    return hit;
}

bool NavMeshSystem::Connects(const Vector3& from, const Vector3& to, float reach) const {
    if (!_query) return false;
    const Vector3 extents(reach, 2.0f, reach);
    dtPolyRef start = 0;
    dtPolyRef end = 0;
    const NavMeshHit a = Nearest(from, extents, &start);
    const NavMeshHit b = Nearest(to, extents, &end);
    if (!a.Hit || !b.Hit) return false;
    constexpr int MAX_POLYGONS = 4096;
    std::vector<dtPolyRef> path(MAX_POLYGONS);
    int count = 0;
    const dtStatus status = _query->findPath(start, end, &a.Position.x, &b.Position.x, _crowd->getFilter(0),
                                             path.data(), &count, MAX_POLYGONS);
    // A path that cannot reach its goal ends on the polygon nearest to it instead.
    return dtStatusSucceed(status) && count > 0 && path[static_cast<size_t>(count - 1)] == end;
}

NavMeshHit NavMeshSystem::Nearest(const Vector3& point, const Vector3& halfExtents,
                                  dtPolyRef* polygon) const {
    if (!_query) return {};
    const dtQueryFilter* filter = _crowd->getFilter(0);
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusFailed(_query->findNearestPoly(&point.x, &halfExtents.x, filter, &found, nearest)) ||
        !found) {
        return {};
    }
    if (polygon) *polygon = found;
    return {FromDetour(nearest), glm::distance(point, FromDetour(nearest)), true};
}

// ---------------------------------------------------------------- agents

void NavMeshSystem::Register(NavMeshAgent& agent) {
    agent._system = this;
    _agents.push_back(&agent);
    if (_crowd) Attach(agent);
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
    Detach(agent);
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
    agent._system = nullptr;
}

void NavMeshSystem::Attach(NavMeshAgent& agent) {
    const Vector3 feet = agent.GetTransform()->Position() - VECTOR_UP * agent.BaseOffset;
    const NavMeshHit place =
        Nearest(feet, Vector3(NEAR_REACH, agent.Height + NEAR_REACH, NEAR_REACH), nullptr);
    if (!place.Hit) {
        Log::Warning("NavMeshAgent on '" + agent.GetName() + "' is not near the navigation mesh");
        return;
    }
    const dtCrowdAgentParams params = CrowdParameters(agent, false);
    agent._crowdIndex = _crowd->addAgent(&place.Position.x, &params);
    if (agent._crowdIndex < 0 && Grow()) agent._crowdIndex = _crowd->addAgent(&place.Position.x, &params);
    if (agent._crowdIndex < 0) {
        Log::Warning("NavMeshAgent on '" + agent.GetName() + "': the crowd is full (" +
                     std::to_string(MAX_AGENTS) + " agents)");
        return;
    }
    agent._appliedSpeed = agent.Speed;
    agent._appliedAcceleration = agent.Acceleration;
    agent._appliedRadius = agent.Radius;
    agent._appliedHeight = agent.Height;
    agent._appliedSteering = false;
    agent.GetTransform()->SetPosition(place.Position + VECTOR_UP * agent.BaseOffset);
    agent._placed = agent.GetTransform()->Position();
    if (agent._hasDestination) {
        RequestMove(agent, agent._destination);
    } else {
        agent._destination = place.Position;
    }
}

void NavMeshSystem::Detach(NavMeshAgent& agent) {
    if (_crowd && agent._crowdIndex >= 0) _crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
}

bool NavMeshSystem::RequestMove(NavMeshAgent& agent, const Vector3& target) {
    dtPolyRef polygon = 0;
    NavMeshHit goal = Nearest(target, Vector3(NEAR_REACH, agent.Height + NEAR_REACH, NEAR_REACH), &polygon);
    if (!goal.Hit) goal = Nearest(target, Vector3(FAR_REACH), &polygon);
    if (!goal.Hit) {
        Log::Warning("NavMeshAgent on '" + agent.GetName() +
                     "': no way to the destination; it stays where it is");
        _crowd->resetMoveTarget(agent._crowdIndex);
        agent._destination = FromDetour(_crowd->getAgent(agent._crowdIndex)->npos);
        agent._hasDestination = false;
        return false;
    }
    agent._destination = goal.Position;
    agent._hasDestination = true;
    agent._arrived = false;
    if (agent._stopped) {
        const float still[3] = {0.0f, 0.0f, 0.0f};
        _crowd->requestMoveVelocity(agent._crowdIndex, still);
        return true;
    }
    return _crowd->requestMoveTarget(agent._crowdIndex, polygon, &goal.Position.x);
}

float NavMeshSystem::RemainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent* crowdAgent = _crowd->getAgent(agent._crowdIndex);
    if (crowdAgent->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return crowdAgent->targetState == DT_CROWDAGENT_TARGET_NONE ||
                       crowdAgent->targetState == DT_CROWDAGENT_TARGET_VELOCITY
                   ? 0.0f
                   : Math::POSITIVE_INFINITY;
    }
    const dtPathCorridor& corridor = crowdAgent->corridor;
    float corners[MAX_PATH_CORNERS * 3];
    int count = 0;
    if (dtStatusFailed(_query->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                                corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                                MAX_PATH_CORNERS))) {
        return Math::POSITIVE_INFINITY;
    }
    float length = 0.0f;
    for (int i = 1; i < count; ++i) length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    return length;
}

void NavMeshSystem::Advance(float deltaTime) {
    if (!_crowd || deltaTime <= 0.0f) return;
    for (NavMeshAgent* agent : _agents) {
        if (agent->_crowdIndex < 0) continue;
        // Someone else moved the object: the agent goes with it and keeps its errand.
        if (glm::distance(agent->GetTransform()->Position(), agent->_placed) > 1e-4f) {
            const bool going = agent->_hasDestination && !agent->_arrived;
            const Vector3 destination = agent->_destination;
            if (agent->Warp(agent->GetTransform()->Position()) && going) RequestMove(*agent, destination);
        }
    }
    _sinceCrowdStep += deltaTime;
    const bool stepped = _sinceCrowdStep >= CROWD_STEP - 1e-5f;
    if (stepped) {
        for (NavMeshAgent* agent : _agents) {
            if (agent->_crowdIndex >= 0) UpdateParameters(*agent);
        }
        _crowd->update(_sinceCrowdStep, nullptr);
        _sinceCrowdStep = 0.0f;
    }
    for (NavMeshAgent* agent : _agents) {
        if (agent->_crowdIndex >= 0) Follow(*agent, deltaTime, stepped);
    }
}

void NavMeshSystem::UpdateParameters(NavMeshAgent& agent) {
    const bool steering = Steering(*_crowd->getAgent(agent._crowdIndex));
    if (agent._appliedSpeed == agent.Speed && agent._appliedAcceleration == agent.Acceleration &&
        agent._appliedRadius == agent.Radius && agent._appliedHeight == agent.Height &&
        agent._appliedSteering == steering) {
        return;
    }
    agent._appliedSpeed = agent.Speed;
    agent._appliedAcceleration = agent.Acceleration;
    agent._appliedRadius = agent.Radius;
    agent._appliedHeight = agent.Height;
    agent._appliedSteering = steering;
    const dtCrowdAgentParams params = CrowdParameters(agent, steering);
    _crowd->updateAgentParameters(agent._crowdIndex, &params);
}

void NavMeshSystem::Follow(NavMeshAgent& agent, float deltaTime, bool stepped) {
    const dtCrowdAgent* crowdAgent = _crowd->getAgent(agent._crowdIndex);
    Transform* transform = agent.GetTransform();
    // Between the crowd's steps the agent goes on along its last velocity over the floor.
    const Vector3 heading(crowdAgent->vel[0], 0.0f, crowdAgent->vel[2]);
    const Vector3 place =
        FromDetour(crowdAgent->npos) + heading * _sinceCrowdStep + VECTOR_UP * agent.BaseOffset;
    // An agent standing still leaves its object untouched, so what hangs below it (colliders,
    // bodies) is not taken for moved.
    if (transform->Position() != place) transform->SetPosition(place);
    agent._placed = transform->Position();
    if (agent.UpdateRotation && glm::length(heading) > 0.05f) {
        // The heading changes only on the crowd's steps; so does the facing it asks for.
        if (heading != agent._facingHeading) {
            agent._facingHeading = heading;
            agent._facing = Math::LookRotation(heading);
        }
        transform->SetRotation(
            Math::RotateTowards(transform->Rotation(), agent._facing, agent.AngularSpeed * deltaTime));
    }
    if (!stepped) return;
    if (crowdAgent->targetState != DT_CROWDAGENT_TARGET_VALID || agent._arrived) return;
    // A partial path ends at the reachable point nearest the goal: that is where the agent goes.
    if (crowdAgent->partial) agent._destination = FromDetour(crowdAgent->corridor.getTarget());
    const float reach = std::max(agent.StoppingDistance, 0.01f);
    // The path is never shorter than the straight line to its end, so an agent that far away
    // needs no path measured (the margin covers the corridor's clamping to polygon edges).
    const dtPathCorridor& corridor = crowdAgent->corridor;
    if (dtVdist(corridor.getPos(), corridor.getTarget()) > reach + ARRIVAL_MARGIN) return;
    if (RemainingDistance(agent) <= reach) {
        agent._arrived = true;
        _crowd->resetMoveTarget(agent._crowdIndex);
        // Halt here rather than coast past the stopping distance.
        dtCrowdAgent* halted = _crowd->getEditableAgent(agent._crowdIndex);
        dtVset(halted->vel, 0.0f, 0.0f, 0.0f);
        dtVset(halted->nvel, 0.0f, 0.0f, 0.0f);
        dtVset(halted->dvel, 0.0f, 0.0f, 0.0f);
    }
}

}  // namespace engine
