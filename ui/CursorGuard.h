#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Registry;
}

// Keeps the desktop cursor usable outside play: locked and hidden for mouse look only while a
// match is being played in desktop mode and the pause panel is closed, free and shown otherwise,
// so the menu, the result screens and the pause panel can be clicked. Likewise the keys and pads
// move the UI's selection everywhere but in play, where they walk, jump and fire.
class CursorGuard : public engine::Behaviour {
public:
    void LateUpdate() override;

    // Whether a match is being played with the pause panel closed.
    static bool Playing();
    // Whether the cursor belongs to mouse look now.
    static bool MouseLook();
};
