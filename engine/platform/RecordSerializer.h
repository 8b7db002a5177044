#pragma once

#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/RecordType.h"
#include "engine/core/ValueTraits.h"

namespace engine {

// Stored records as compact JSON: members in field order with exactly the field names, whole
// numbers as integers, booleans as true/false, floats in the shortest text that reads back as the
// same float (0.05f is "0.05", 1.0f is "1.0"), nested records and lists.
//
// One bad member never costs the others. Writing: a float that is not finite is written as the
// member's default (0 inside a list entry the default record does not have), with a warning.
// Reading fills a new record: a member the text leaves out keeps its default, a member the record
// does not have is skipped (records written by older or newer builds still load), a number out of
// its member's range is clamped into it, and a member that cannot be read keeps its default; each
// of these is one warning line "<what>: <member>: <reason>". Every stored record of the game is
// written and read through here.
class RecordSerializer {
public:
    template <class T>
    static std::string Write(const T& record, std::string_view what = "stored record") {
        const T defaults{};
        return WriteWith(TypeOf<T>(), &record, &defaults, what);
    }

    // Throws ContentError when the text is not JSON or not an object; then nothing of it is usable.
    template <class T>
    static T Read(std::string_view text, std::string_view what = "stored record") {
        T record{};
        ReadInto(TypeOf<T>(), &record, text, what);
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
    static std::string WriteWith(const RecordType& type, const void* record, const void* defaults,
                                 std::string_view what);
    static void ReadInto(const RecordType& type, void* record, std::string_view text, std::string_view what);
};

}  // namespace engine
