#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Veltrum {

// A component of which one instance lives in the loaded scenes, reachable through Instance().
// The instance created last wins: its creation step removes every other one at once.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() { return _instance.Get(); }

    void Awake() override {
        for (T* other : engine::Engine::Current().FindObjectsOfType<T>()) {
            if (other == this) continue;
            WarnAboutDuplicate(*other->GetGameObject());
            DestroyImmediate(other->GetGameObject());
        }
        _instance = static_cast<T*>(this);
    }

    void OnApplicationQuit() override { _instance = nullptr; }

protected:
    static void SetInstance(T* instance) { _instance = instance; }

    static void WarnAboutDuplicate(const engine::GameObject& object) {
        engine::Log::Error("Found duplicate Singleton in scene hierarchy. Type of: " + TypeName() +
                           " and GO name: " + object.GetName() + "!");
    }

private:
    // The class's own name, without its namespace.
    static std::string TypeName() {
        const std::string& name = engine::ComponentType::Of<T>().Name();
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace Veltrum
