#pragma once

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class ObjectRemap;
class ValueContext;

// One reflected field of a component or record: read from content, written for display and
// storage, and copied when a template is instantiated.
class FieldInfo {
public:
    FieldInfo(std::string name, std::string typeName)
        : _name(std::move(name)), _typeName(std::move(typeName)) {}
    virtual ~FieldInfo() = default;

    const std::string& Name() const { return _name; }
    const std::string& TypeName() const { return _typeName; }
    virtual const std::type_info& ValueType() const = 0;

    // `owner` points at the class that declares the field.
    virtual void Copy(const void* source, void* destination, const ObjectRemap& remap) const = 0;
    virtual Json Write(const void* owner) const = 0;
    virtual void Read(void* owner, const Json& value, ValueContext& context) const = 0;
    // The field's storage, for code that knows its type (injection, the inspector).
    virtual void* Address(void* owner) const = 0;
    // A component renewed in its own memory: lists and texts lend their room to the new
    // component's (`out` takes the value aside before the old component goes; then it comes
    // back, emptied, into the new one), so the copy of the template's values that follows needs
    // no heap. Other fields have no room to keep.
    virtual void KeepRoom(void* /*owner*/, bool /*out*/) const {}
    virtual bool HasRoom() const { return false; }
    // The names content gives an enumeration's values, for editors; null for other fields.
    virtual const std::vector<std::pair<std::string, int>>* EnumChoices() const { return nullptr; }

private:
    std::string _name;
    std::string _typeName;
};

}  // namespace engine
