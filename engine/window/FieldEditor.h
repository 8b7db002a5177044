#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Json.h"

namespace engine {

class FieldInfo;

// The inspector's widget for one reflected field, chosen by the field's value type: a checkbox,
// number, vector, colour, choice of names, text, a reference with a pick button, or the value's
// JSON for lists and records. It only reports what the person asked for; the caller applies it.
class FieldEditor {
public:
    struct Request {
        // A new value in content syntax, to be read into the field.
        std::optional<Json> Value;
        // The person wants to pick the referenced object.
        bool Pick = false;
    };

    // `live` is the field's value as it stands (FieldInfo::Write), `file` what the scene file
    // gives for it (null when it keeps the default); a field that cannot be edited is shown only.
    Request Draw(const FieldInfo& field, const Json& live, const Json& file, bool editable);
    // Drops the texts being typed for lists and records (another object was selected).
    void Forget() { _drafts.clear(); }

private:
    Request DrawReference(const Json& live, bool editable);
    Request DrawJson(const Json& live, const Json& file, bool editable);

    struct Draft {
        std::string Text;
        std::string Error;
    };

    std::unordered_map<std::string, Draft> _drafts;
};

}  // namespace engine
