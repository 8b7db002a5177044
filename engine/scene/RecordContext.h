#pragma once

#include "engine/core/ValueContext.h"

namespace engine {

// Reading a record outside a scene file (the project file, a named resource): asset ids resolve
// through Assets, while references to objects and templates have nothing to point at.
class RecordContext final : public ValueContext {
public:
    Object* ResolveReference(const Json& value) override;
    Object* ResolveTemplate(std::string_view path) override;
    std::shared_ptr<const Asset> ResolveAsset(std::string_view id) override;
};

}  // namespace engine
