#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/FieldInfo.h"
#include "engine/core/MethodInfo.h"

namespace engine {

// The reflection of one class: its name, fields and methods, and the registered base class
// whose fields and methods it inherits.
class ReflectedType {
public:
    explicit ReflectedType(const std::type_info& type);
    virtual ~ReflectedType() = default;
    ReflectedType(const ReflectedType&) = delete;
    ReflectedType& operator=(const ReflectedType&) = delete;

    const std::string& Name() const { return _name; }
    const std::type_info& TypeInfo() const { return *_typeInfo; }
    const ReflectedType* Base() const { return _base; }
    // From a pointer to this class to a pointer to its registered base.
    void* CastToBase(void* self) const { return _baseCast(self); }
    bool IsRegistered() const { return _registered; }

    // Own fields and methods, without the base's.
    const std::vector<std::unique_ptr<FieldInfo>>& OwnFields() const { return _fields; }
    const std::vector<MethodInfo>& OwnMethods() const { return _methods; }
    // The own fields that have room to keep when a component is renewed (lists and texts).
    const std::vector<const FieldInfo*>& OwnRoomFields() const { return _roomFields; }

    // Calls visit(field, pointer to the declaring class) for every field, base classes first.
    template <class Visit>
    void ForEachField(void* self, Visit&& visit) const {
        if (_base) _base->ForEachField(_baseCast(self), visit);
        for (const auto& field : _fields) visit(*field, self);
    }
    // Finds a field by name in this class or a base; `self` is moved to the declaring class.
    const FieldInfo* FindField(std::string_view name, void*& self) const;
    const MethodInfo* FindMethod(std::string_view name, void*& self) const;

    // Filled by the registry.
    void SetName(std::string name) { _name = std::move(name); }
    void SetBase(const ReflectedType* base, void* (*baseCast)(void*)) {
        _base = base;
        _baseCast = baseCast;
    }
    void ClearMembers();
    void AddField(std::unique_ptr<FieldInfo> field);
    void AddMethod(MethodInfo method);
    void MarkRegistered() { _registered = true; }

private:
    std::string _name;
    const std::type_info* _typeInfo;
    const ReflectedType* _base = nullptr;
    void* (*_baseCast)(void*) = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> _fields;
    std::vector<const FieldInfo*> _roomFields;
    std::vector<MethodInfo> _methods;
    bool _registered = false;
};

}  // namespace engine
