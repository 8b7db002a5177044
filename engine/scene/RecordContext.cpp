/*
 * Throws for object and template references, quoting what was asked for so that the reader can
 * report it, while asset ids go to the same Assets instance that scene documents use.
 */
#include "engine/scene/RecordContext.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/scene/Assets.h"

namespace engine {

Object* RecordContext::ResolveReference(const Json& value) {
    throw ContentError("a record outside a scene cannot refer to an object (" + value.dump() + ")");
}

Object* RecordContext::ResolveTemplate(std::string_view path) {
    throw ContentError("a record outside a scene cannot refer to the template " + std::string(path));
}

std::shared_ptr<const Asset> RecordContext::ResolveAsset(std::string_view id) {
    return Assets::Instance().Load(id);
}

}  // namespace engine
