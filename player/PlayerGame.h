#pragma once

#include <string_view>

namespace engine {
class Behaviour;
class IVibrationService;
}  // namespace engine
namespace Veltrum {
class GameBalance;
class GameData;
class PlayerData;
}  // namespace Veltrum

// What the player's components read of the running game: the framework's data, whether play is
// on, and the vibration service.
class PlayerGame {
public:
    // The Game state is current and the game is not paused.
    static bool InPlay();
    static bool Paused();
    // The framework runs and holds its game data.
    static bool HasData();
    static Veltrum::GameData& Data();
    static const Veltrum::GameBalance& Balance();
    static const Veltrum::PlayerData& Settings();

    // Vibrates when the player allows it.
    static void Vibrate(int milliseconds);
    // The service rumbles go to; a recording one until the application sets its own.
    static engine::IVibrationService& Vibration();
    static void SetVibration(engine::IVibrationService* service);

    // A part the component cannot work without: when it is missing, logs one error naming the
    // object, the component and the part, disables the component and returns false.
    template <class P>
    static bool Require(engine::Behaviour& owner, std::string_view component, const P& part,
                        std::string_view name) {
        return Check(owner, component, static_cast<bool>(part), name);
    }
    static bool Check(engine::Behaviour& owner, std::string_view component, bool present,
                      std::string_view part);
};
