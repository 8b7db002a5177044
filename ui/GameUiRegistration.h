#pragma once

namespace engine {
class Registry;
}

// The result screens, the pause panel, the match display's widgets and the cursor guard, for
// content files.
void RegisterGameUiComponents(engine::Registry& registry);
