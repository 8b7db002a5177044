#include "app/ContentTypes.h"

#include "engine/core/Registry.h"
#include "engine/scene/SceneTypes.h"

void RegisterContentTypes(engine::Registry& registry) {
    engine::RegisterSceneTypes(registry);
}
