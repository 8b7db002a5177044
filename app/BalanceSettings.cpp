/*
 * Turns command-line overrides into one JSON object and installs it over the "GameBalance" record.
 * ApplyBalanceSettings lets ParseBalanceSettings do the text work first, so a malformed setting
 * throws before any type is registered or override set.
 */
#include "app/BalanceSettings.h"

#include "app/ContentTypes.h"
#include "app/ToolInputs.h"
#include "engine/core/ContentError.h"
#include "engine/core/Registry.h"
#include "framework/DataAssets.h"

namespace {

engine::Json ParseValue(const std::string& text) {
    engine::Json value = engine::Json::parse(text, nullptr, false);
    // Text that parses as null, a quoted string, an array or an object is kept as raw text: "2.5"
    // becomes a number, "null" stays the word.
    if (value.is_discarded() || !(value.is_number() || value.is_boolean())) return text;
    return value;
}

}  // namespace

engine::Json ParseBalanceSettings(const std::vector<std::string>& settings) {
    engine::Json members = engine::Json::object();
    for (const std::string& setting : settings) {
        const size_t equals = setting.find('=');
        if (equals == std::string::npos || equals == 0)
            throw ToolError("--set " + setting + ": expected Member=value or Member=x,y");
        const std::string name = setting.substr(0, equals);
        if (members.contains(name)) throw ToolError("--set " + setting + ": " + name + " is set twice");
        std::vector<engine::Json> values;
        size_t from = equals + 1;
        while (true) {
            const size_t comma = setting.find(',', from);
            // For the last part comma is npos, and the huge count makes substr stop at the end.
            // "A=1," yields 1 and an empty text.
            values.push_back(ParseValue(setting.substr(from, comma - from)));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        members[name] = values.size() == 1 ? values.front() : engine::Json(values);
    }
    return members;
}

void ApplyBalanceSettings(const std::vector<std::string>& settings) {
    const engine::Json members = ParseBalanceSettings(settings);
    if (members.empty()) return;
    RegisterContentTypes(engine::Registry::Instance());
    try {
        Veltrum::DataAssets::SetOverrides("GameBalance", members);
    } catch (const engine::ContentError& error) {
        throw ToolError(std::string("--set: ") + error.what());
    }
}
