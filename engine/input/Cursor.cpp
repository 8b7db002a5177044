/*
 * Starts the shared cursor state visible and unlocked, until a setter changes it.
 */
#include "engine/input/Cursor.h"

namespace engine {

bool Cursor::_visible = true;
CursorLockMode Cursor::_lockState = CursorLockMode::None;

}  // namespace engine
