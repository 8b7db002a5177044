/*
 * Turns the gathered missing parts into one error and disables the owner.
 */
#include "engine/core/RequiredParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool RequiredParts::AllFound() {
    if (_missing.empty()) return true;
    std::string parts;
    for (size_t i = 0; i < _missing.size(); ++i) {
        // The last part is joined with "and": two give "A and B", three give "A, B and C".
        if (i > 0) parts += i + 1 == _missing.size() ? " and " : ", ";
        parts += _missing[i];
    }
    Log::Error(_owner.Type().Name() + " on '" + _owner.GetGameObject()->GetName() + "' is missing " + parts +
               "; it is disabled");
    _owner.SetEnabled(false);
    return false;
}

}  // namespace engine
