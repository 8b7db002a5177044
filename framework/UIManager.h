#pragma once

#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "framework/MissingKeyError.h"
#include "framework/UIScreen.h"

namespace Veltrum {

// Finds the screens at start, offers the typed ones for injection, lets them attach their
// buttons, and opens and closes screens with the game states. Its start step runs before the
// bootstrap's (it is registered with an earlier execution order).
class UIManager : public engine::Behaviour {
public:
    static constexpr int EXECUTION_ORDER = -100;

    void Start() override;

    static void CloseAllScreens();
    static void OpenScreen(std::type_index type);
    static void CloseScreen(std::type_index type);
    template <class T>
    static T* GetUIScreen();

private:
    static void TryOpenScreenWithState(GameStateID id);
    static UIScreen* Registered(std::type_index type);

    static inline std::vector<std::pair<std::type_index, engine::Ref<UIScreen>>> uiScreensByType;
    static inline std::vector<engine::Ref<UIScreen>> uiScreens;
};

template <class T>
T* UIManager::GetUIScreen() {
    if (UIScreen* screen = Registered(typeid(T))) return static_cast<T*>(screen);
    throw MissingKeyError("no screen " + engine::DemangledName(typeid(T)));
}

}  // namespace Veltrum
