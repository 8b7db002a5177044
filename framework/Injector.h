#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/Injectable.h"

namespace Veltrum {

// One object offered for injection; configuration records are offered read-only.
struct InjectItem {
    Injectable* object = nullptr;
    bool readOnly = false;

    template <class T>
    T* As() const {
        if constexpr (std::is_const_v<T>) {
            return dynamic_cast<T*>(static_cast<const Injectable*>(object));
        } else {
            return readOnly ? nullptr : dynamic_cast<T*>(object);
        }
    }
};

// The first offered object whose concrete class is exactly T, or nullptr.
template <class T>
T* FirstOfExactType(const std::vector<InjectItem>& items) {
    for (const InjectItem& item : items) {
        if (item.object && typeid(*item.object) == typeid(T)) return static_cast<T*>(item.object);
    }
    return nullptr;
}

// Walks the offered objects for each injectable field a system declares: every object the
// field's type can hold is assigned in turn, so the last fitting one stays.
class Injector {
public:
    explicit Injector(const std::vector<InjectItem>& items) : _items(items) {}

    template <class T>
    void Field(T*& field) const {
        for (const InjectItem& item : _items) {
            if (T* fitting = item.As<T>()) field = fitting;
        }
    }

    template <class T>
    void Field(engine::Ref<T>& field) const {
        T* target = field.Get();
        Field(target);
        field = target;
    }

private:
    const std::vector<InjectItem>& _items;
};

}  // namespace Veltrum
