#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace Veltrum {

// Lookups of scene objects and enumeration names, and random draws from a range.
class BrimmockExtensions {
public:
    // The field's target if it is alive, else the first such component of the loaded scenes.
    template <class T>
    static T* FindOrUse(const engine::Ref<T>& field) {
        if (T* target = field.Get()) return target;
        return engine::Engine::Current().FindObjectOfType<T>();
    }

    // The registered name of the enumeration member with this value (its number if unnamed).
    template <class E>
    static std::string GetName(E value) {
        for (const auto& [name, number] : engine::EnumNames<E>::Get()) {
            if (number == static_cast<int>(value)) return name;
        }
        return std::to_string(static_cast<int>(value));
    }

    template <class E>
    static std::vector<std::string> GetNames(const std::vector<E>& values) {
        std::vector<std::string> names;
        for (E value : values) names.push_back(GetName(value));
        return names;
    }

    // Uniform between x and y, both included.
    static float FromMinMax(const engine::Vector2& minmax) {
        return engine::Random::Shared().Range(minmax.x, minmax.y);
    }
};

}  // namespace Veltrum
