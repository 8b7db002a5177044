/*
 * Forwards mesh queries to the current NavMeshSystem, answering with a default NavMeshHit when
 * there is none.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshSystem.h"

namespace engine {

NavMeshHit NavMesh::SamplePosition(const Vector3& point, float maxDistance) {
    const NavMeshSystem* system = NavMeshSystem::CurrentOrNull();
    return system ? system->SamplePosition(point, maxDistance) : NavMeshHit{};
}

}  // namespace engine
