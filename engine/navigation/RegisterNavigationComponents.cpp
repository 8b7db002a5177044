#include "engine/navigation/RegisterNavigationComponents.h"

#include "engine/core/Registry.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

void RegisterNavigationComponents(Registry& registry) {
    registry.Component<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace engine
