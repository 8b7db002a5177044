/*
 * Gives the text of a state id, as used in the installer's error messages.
 */
#include "framework/GameStateID.h"

namespace Veltrum {

std::string ToString(GameStateID id) {
    switch (id) {
        case GameStateID::Menu:
            return "Menu";
        case GameStateID::Game:
            return "Game";
        case GameStateID::Died:
            return "Died";
        case GameStateID::Lost:
            return "Lost";
        case GameStateID::Win:
            return "Win";
        case GameStateID::Draw:
            return "Draw";
    }
    // With no default label above, compilers can warn about an enumerator left out.
    return std::to_string(static_cast<int32_t>(id));
}

}  // namespace Veltrum
