#pragma once

#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/RecordType.h"
#include "engine/core/ValueTraits.h"

namespace engine {

// Stored records as compact JSON: members in field order with exactly the field names, whole
// numbers as integers, booleans as true/false, floats in the shortest text that reads back as the
// same float (0.05f is "0.05", 1.0f is "1.0"), nested records and lists. Reading fills a new
// record: a member the text leaves out keeps its default, a member the record does not have is
// skipped, so records written by older or newer builds still load.
class RecordSerializer {
public:
    template <class T>
    static std::string Write(const T& record) {
        return Dump(detail::WriteRecord(TypeOf<T>(), &record));
    }

    // Throws ContentError when the text is not JSON, not an object, or a member has the wrong kind.
    template <class T>
    static T Read(std::string_view text) {
        T record{};
        ReadInto(TypeOf<T>(), &record, text);
        return record;
    }

private:
    template <class T>
    static const RecordType& TypeOf() {
        const RecordType& type = RecordType::Of<T>();
        RequireRegistered(type);
        return type;
    }
    static void RequireRegistered(const RecordType& type);
    static std::string Dump(const Json& value);
    static void ReadInto(const RecordType& type, void* record, std::string_view text);
};

}  // namespace engine
