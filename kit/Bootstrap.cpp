/*
 * Calls Initialize on the given scripts in list order, skipping references that no longer point to
 * an object.
 */
#include "kit/Bootstrap.h"

namespace Halvex::Scripts::Systems {

void Bootstrap::InitializeAll(const std::vector<engine::Ref<Tessivar::Initializable>>& scripts) {
    for (const engine::Ref<Tessivar::Initializable>& script : scripts) {
        if (Tessivar::Initializable* target = script.Get()) target->Initialize();
    }
}

}  // namespace Halvex::Scripts::Systems
