/*
 * Gives content files the names of the input enumerations: key names come from KeyCodeName, so
 * content and settings spell a key alike, while touch phases and cursor lock modes are listed by
 * hand.
 */
#include "engine/input/InputRegistration.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/input/Cursor.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {

// Content names keys by their settings name ("left shift", "a", "mouse 0").
void RegisterKeyCodes() {
    auto& names = EnumNames<KeyCode>::Get();
    // Emptied first so that registering a second time does not append each key again. Each name is
    // then stored with its enumerator's number.
    names.clear();
    for (int i = 0; i < KEY_CODE_COUNT; ++i)
        names.emplace_back(std::string(KeyCodeName(static_cast<KeyCode>(i))), i);
}

}  // namespace

void RegisterInputComponents(Registry& registry) {
    RegisterKeyCodes();
    registry.Enum<TouchPhase>({{"Began", TouchPhase::Began},
                               {"Moved", TouchPhase::Moved},
                               {"Stationary", TouchPhase::Stationary},
                               {"Ended", TouchPhase::Ended},
                               {"Canceled", TouchPhase::Canceled}});
    registry.Enum<CursorLockMode>({{"None", CursorLockMode::None},
                                   {"Locked", CursorLockMode::Locked},
                                   {"Confined", CursorLockMode::Confined}});
}

}  // namespace engine
