#pragma once

#include <string>
#include <string_view>

#include "engine/core/ContentError.h"
#include "engine/core/Json.h"
#include "engine/core/RecordType.h"
#include "engine/core/ValueTraits.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/RecordContext.h"

namespace engine {

// Named records under resources/ in the content folder: Load<Settings>("Settings") reads
// resources/Settings.json into a new Settings through its registered fields. Members the file
// leaves out keep the record's defaults.
class Resources {
public:
    // Throws ContentError naming the file (and the member) when the file is missing, is not such
    // a record, or the name is not a plain resource name.
    template <class T>
    static T Load(std::string_view name);

    // The content path of a resource.
    static std::string PathOf(std::string_view name);
};

template <class T>
T Resources::Load(std::string_view name) {
    const RecordType& type = RecordType::Of<T>();
    if (!type.IsRegistered())
        throw ContentError("resource " + std::string(name) + ": its record type is not registered");
    const std::string path = PathOf(name);
    const Json file = ContentFolder::Read(path);
    T record{};
    RecordContext context;
    try {
        detail::ReadRecord(type, &record, file, context);
    } catch (const ContentError& error) {
        throw ContentError(ContentFolder::Describe(path) + ": " + error.what());
    }
    return record;
}

}  // namespace engine
