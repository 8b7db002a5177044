/*
 * Ties the names used in scene data to NavMeshAgent's members through member pointers, so a value
 * read for a name lands directly in that member; renaming a string breaks data that still uses the
 * old one.
 */
#include "engine/navigation/RegisterNavigationComponents.h"

#include "engine/core/Registry.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

void RegisterNavigationComponents(Registry& registry) {
    registry.Component<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::Speed)
        .Field("angularSpeed", &NavMeshAgent::AngularSpeed)
        .Field("acceleration", &NavMeshAgent::Acceleration)
        .Field("stoppingDistance", &NavMeshAgent::StoppingDistance)
        .Field("radius", &NavMeshAgent::Radius)
        .Field("height", &NavMeshAgent::Height)
        .Field("baseOffset", &NavMeshAgent::BaseOffset)
        .Field("updateRotation", &NavMeshAgent::UpdateRotation);
}

}  // namespace engine
