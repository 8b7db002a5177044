#include "engine/core/JsonText.h"

#include "engine/core/ContentError.h"

namespace engine {

namespace {
class TooDeep final : public std::exception {
public:
    const char* what() const noexcept override { return "too deep"; }
};
}  // namespace

std::string JsonText::Reason(const std::exception& error) {
    std::string what = error.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        const size_t end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    return what;
}

Json JsonText::Parse(std::string_view text) {
    const Json::parser_callback_t limit = [&](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= MAX_DEPTH) {
            throw TooDeep();
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limit);
    } catch (const TooDeep&) {
        throw ContentError("objects and lists are nested more than " + std::to_string(MAX_DEPTH) +
                           " levels deep");
    } catch (const Json::exception& error) {
        throw ContentError(Reason(error));
    }
}

}  // namespace engine
