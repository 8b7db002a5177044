/*
 * Ties the names used in content to the descriptions of C++ types. Component and Record work
 * alike: they fetch the one description of T, let Prepare rename and empty it, file it under its
 * name and return a builder bound to it. Enumerations bypass these tables and fill the list that
 * belongs to their own type.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/EnumNames.h"
#include "engine/core/RecordType.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

// The component types, records and enumerations content files may name. Every module registers
// its own types explicitly; registering a type again replaces its description.
class Registry {
public:
    static Registry& Instance();

    template <class T>
    TypeBuilder<T, ComponentType> Component(std::string name) {
        ComponentType& type = ComponentType::Of<T>();
        Prepare(type, std::move(name));
        // The key comes from the type because name has been moved from. A second type registered
        // under the same name takes over the entry.
        _components[type.Name()] = &type;
        return TypeBuilder<T, ComponentType>(type);
    }

    template <class T>
    TypeBuilder<T, RecordType> Record(std::string name) {
        RecordType& type = RecordType::Of<T>();
        Prepare(type, std::move(name));
        _records[type.Name()] = &type;
        return TypeBuilder<T, RecordType>(type);
    }

    template <class E>
    void Enum(std::initializer_list<std::pair<std::string, E>> values) {
        auto& names = EnumNames<E>::Get();
        // Clearing first makes a repeated call replace the names instead of adding to them.
        names.clear();
        for (const auto& [name, value] : values) names.emplace_back(name, static_cast<int>(value));
    }

    const ComponentType* FindComponent(std::string_view name) const;
    const RecordType* FindRecord(std::string_view name) const;
    std::vector<const ComponentType*> Components() const;

private:
    static void Prepare(ReflectedType& type, std::string name);

    // The pointers are not owned; they refer to the descriptions that Of<T>() returns.
    std::unordered_map<std::string, const ComponentType*> _components;
    std::unordered_map<std::string, const RecordType*> _records;
};

}  // namespace engine
