#include "engine/platform/RecordSerializer.h"

#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {
// Stored records hold plain data only; they are read leniently, member by member.
class StoredRecordContext final : public ValueContext {
public:
    Object* ResolveReference(const Json&) override {
        throw ContentError("a stored record cannot refer to objects");
    }
    Object* ResolveTemplate(std::string_view) override {
        throw ContentError("a stored record cannot refer to templates");
    }
    std::shared_ptr<const Asset> ResolveAsset(std::string_view) override {
        throw ContentError("a stored record cannot refer to assets");
    }
    bool Strict() const override { return false; }
};
}  // namespace

void RecordSerializer::RequireRegistered(const RecordType& type) {
    if (!type.IsRegistered()) {
        throw std::logic_error("the record type " + DemangledName(type.TypeInfo()) + " is not registered");
    }
}

std::string RecordSerializer::Dump(const Json& value) {
    // Text that is not valid UTF-8 is stored with replacement characters rather than lost.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void RecordSerializer::ReadInto(const RecordType& type, void* record, std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw ContentError(std::string("stored text is not JSON: ") + error.what());
    }
    StoredRecordContext context;
    detail::ReadRecord(type, record, json, context);
}

}  // namespace engine
