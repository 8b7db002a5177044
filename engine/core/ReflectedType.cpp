/*
 * Stores the members of one class and finds them by name, looking at its own first and then up the
 * chain of bases.
 */
#include "engine/core/ReflectedType.h"

#include "engine/core/TypeName.h"

namespace engine {

ReflectedType::ReflectedType(const std::type_info& type) : _name(DemangledName(type)), _typeInfo(&type) {}

const FieldInfo* ReflectedType::FindField(std::string_view name, void*& self) const {
    for (const auto& field : _fields) {
        if (field->Name() == name) return field.get();
    }
    if (!_base) return nullptr;
    // A base may lie at another address within the object, so each step casts. self is changed
    // only on a hit, and a null self stays null.
    void* baseSelf = self ? _baseCast(self) : nullptr;
    const FieldInfo* found = _base->FindField(name, baseSelf);
    if (found) self = baseSelf;
    return found;
}

const MethodInfo* ReflectedType::FindMethod(std::string_view name, void*& self) const {
    for (const MethodInfo& method : _methods) {
        if (method.Name == name) return &method;
    }
    if (!_base) return nullptr;
    void* baseSelf = self ? _baseCast(self) : nullptr;
    const MethodInfo* found = _base->FindMethod(name, baseSelf);
    if (found) self = baseSelf;
    return found;
}

void ReflectedType::ClearMembers() {
    _fields.clear();
    // These point into objects _fields owns, so both lists are emptied together.
    _roomFields.clear();
    _methods.clear();
}

void ReflectedType::AddField(std::unique_ptr<FieldInfo> field) {
    // The raw pointer is taken before the move empties field.
    if (field->HasRoom()) _roomFields.push_back(field.get());
    _fields.push_back(std::move(field));
}

void ReflectedType::AddMethod(MethodInfo method) {
    _methods.push_back(std::move(method));
}

}  // namespace engine
