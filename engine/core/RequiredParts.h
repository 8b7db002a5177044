#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace engine {

// The parts a behaviour cannot work without, gathered once when it starts. When any is missing,
// the behaviour logs one error naming its object, itself and every missing part, and disables
// itself, so that a broken set-up costs one line instead of one exception per frame:
//
//     engine::RequiredParts parts(*this);
//     _health = parts.Get<CharacterHealth>();
//     parts.Need(_muzzle, "_muzzle");
//     if (!parts.AllFound()) return;
class RequiredParts {
public:
    explicit RequiredParts(Behaviour& owner) : _owner(owner) {}
    RequiredParts(const RequiredParts&) = delete;
    RequiredParts& operator=(const RequiredParts&) = delete;

    // The component of type T on the owner's object; noted as missing when there is none.
    template <class T>
    T* Get() {
        T* part = _owner.GetComponent<T>();
        if (!part) _missing.push_back(ComponentType::Of<T>().Name());
        return part;
    }
    // The first such component on the owner's object or below it, active or not.
    template <class T>
    T* GetInChildren() {
        T* part = _owner.GetComponentInChildren<T>(true);
        if (!part) _missing.push_back(ComponentType::Of<T>().Name());
        return part;
    }
    // Any other part (a reference set in the scene, a shared object): noted as missing under
    // `name` when it tests empty.
    template <class P>
    RequiredParts& Need(const P& part, std::string_view name) {
        if (!part) _missing.emplace_back(name);
        return *this;
    }

    // True when every part was found; otherwise logs the one error and disables the owner.
    bool AllFound();
    const std::vector<std::string>& Missing() const { return _missing; }

private:
    Behaviour& _owner;
    std::vector<std::string> _missing;
};

}  // namespace engine
