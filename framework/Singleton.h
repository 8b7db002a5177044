#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace Veltrum {

// A component of which one instance lives in the loaded scenes, reachable through Instance().
// Its creation step removes every other one at once: of instances loaded together in one scene
// the first created wins; one created later, with a scene loaded afterwards, replaces the one
// there is.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() { return _instance.Get(); }

    void Awake() override {
        for (T* other : Others()) {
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
    // Every other instance on the active objects of the loaded scenes, and those of this
    // component's scene whose objects the load under way is still to activate.
    std::vector<T*> Others() const {
        std::vector<T*> others = engine::Engine::Current().FindObjectsOfType<T>();
        if (const engine::Scene* scene = GetGameObject()->GetScene()) {
            for (engine::GameObject* root : scene->RootObjects()) {
                for (T* pending : root->GetComponentsInChildren<T>(true)) {
                    if (!pending->GetGameObject()->ActiveInHierarchy() &&
                        ActiveByOwnFlags(*pending->GetGameObject()))
                        others.push_back(pending);
                }
            }
        }
        others.erase(std::remove(others.begin(), others.end(), this), others.end());
        return others;
    }

    // Active itself and under parents that all are: what activation will make of it.
    static bool ActiveByOwnFlags(const engine::GameObject& object) {
        for (const engine::Transform* node = object.GetTransform(); node; node = node->Parent()) {
            if (!node->GetGameObject()->ActiveSelf()) return false;
        }
        return true;
    }

    // The class's own name, without its namespace.
    static std::string TypeName() {
        const std::string& name = engine::ComponentType::Of<T>().Name();
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace Veltrum
