#pragma once

namespace engine {

class Registry;

// Registers the audio components with their content fields, and the "PlaySound" state hook.
void RegisterAudioComponents(Registry& registry);

}  // namespace engine
