#pragma once

namespace engine {
class Registry;
}

// The advertisement system, the analytics start-up and the advert settings record.
void RegisterServicesComponents(engine::Registry& registry);
