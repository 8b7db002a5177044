#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Rules that a scene's objects must keep beyond well-formed fields: each breach is one error line
// "<file>: <object path>: <Component>.<field>: <reason>". Returns the number of errors.
int CheckContentRules(const std::vector<engine::GameObject*>& roots, const std::string& file);
