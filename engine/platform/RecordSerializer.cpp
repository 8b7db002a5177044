#include "engine/platform/RecordSerializer.h"

#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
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

// A stored record writes null only for a float that is not finite; it is replaced by the same
// place in the default record, or 0 where the default has no such place.
void ReplaceNonFinite(Json& value, const Json* defaults, const std::string& path, std::string_view what) {
    if (value.is_null()) {
        value = defaults && !defaults->is_null() ? *defaults : Json(0.0);
        Log::Warning(std::string(what) + ": " + path + ": not a finite number; " + value.dump() +
                     " is written instead");
        return;
    }
    if (value.is_object()) {
        for (auto& [name, member] : value.items()) {
            const Json* fallback =
                defaults && defaults->is_object() && defaults->contains(name) ? &(*defaults)[name] : nullptr;
            ReplaceNonFinite(member, fallback, path.empty() ? name : path + "." + name, what);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            const Json* fallback =
                defaults && defaults->is_array() && i < defaults->size() ? &(*defaults)[i] : nullptr;
            ReplaceNonFinite(value[i], fallback, path + "[" + std::to_string(i) + "]", what);
        }
    }
}
}  // namespace

void RecordSerializer::RequireRegistered(const RecordType& type) {
    if (!type.IsRegistered()) {
        throw std::logic_error("the record type " + DemangledName(type.TypeInfo()) + " is not registered");
    }
}

std::string RecordSerializer::WriteWith(const RecordType& type, const void* record, const void* defaults,
                                        std::string_view what) {
    Json value = detail::WriteRecord(type, record);
    const Json fallback = detail::WriteRecord(type, defaults);
    ReplaceNonFinite(value, &fallback, "", what);
    // Text that is not valid UTF-8 is stored with replacement characters rather than lost.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void RecordSerializer::ReadInto(const RecordType& type, void* record, std::string_view text,
                                std::string_view what) {
    Json json;
    try {
        json = JsonText::Parse(text);
    } catch (const ContentError& error) {
        throw ContentError(std::string("stored text is not JSON: ") + error.what());
    }
    StoredRecordContext context;
    detail::ReadRecord(type, record, json, context);
    for (const std::string& warning : context.TakeWarnings())
        Log::Warning(std::string(what) + ": " + warning);
}

}  // namespace engine
