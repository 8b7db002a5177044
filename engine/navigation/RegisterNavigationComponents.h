#pragma once

namespace engine {

class Registry;

// NavMeshAgent with the fields scene files set.
void RegisterNavigationComponents(Registry& registry);

}  // namespace engine
