#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

class Asset;
class Object;

// What reading a field value needs beyond the value itself: references to other objects of the
// file being read, templates and assets. Scene and template loading provides it.
class ValueContext {
public:
    virtual ~ValueContext() = default;
    // Resolves {"ref": id} or {"ref": id, "component": Type}; throws ContentError when missing.
    virtual Object* ResolveReference(const Json& value) = 0;
    // Resolves {"template": path} to the template's root object.
    virtual Object* ResolveTemplate(std::string_view path) = 0;
    virtual std::shared_ptr<const Asset> ResolveAsset(std::string_view id) = 0;
    // Content rejects members a record does not have; stored records written by an older or
    // newer build only skip them.
    virtual bool Strict() const { return true; }
};

}  // namespace engine
