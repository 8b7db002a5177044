#pragma once

#include "framework/Singleton.h"

namespace Veltrum {

// A singleton whose first instance wins and survives scene loads; later ones remove themselves.
template <class T>
class DontDestroySingleton : public Singleton<T> {
public:
    void Awake() override {
        if (Singleton<T>::Instance()) {
            engine::Object::DestroyImmediate(this->GetGameObject());
            return;
        }
        Singleton<T>::SetInstance(static_cast<T*>(this));
        this->GetTransform()->SetParent(nullptr, true);
        engine::Object::DontDestroyOnLoad(this->GetGameObject());
    }
};

}  // namespace Veltrum
