#include "engine/core/JsonText.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ContentError.h"

namespace engine {

namespace {
class TooDeep final : public std::exception {
public:
    const char* what() const noexcept override { return "too deep"; }
};
bool InWord(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '+';
}

// Where the token the parser stopped on begins: the parser stops at a token's last character
// (the closing quote of a string, the last digit of a number).
size_t TokenStart(std::string_view text, size_t at) {
    if (at >= text.size()) return at;
    if (text[at] == '"') {
        for (size_t i = at; i-- > 0;) {
            size_t slashes = 0;
            while (slashes < i && text[i - 1 - slashes] == '\\') ++slashes;
            if (text[i] == '"' && slashes % 2 == 0) return i;
        }
        return at;
    }
    while (at > 0 && InWord(text[at]) && InWord(text[at - 1])) --at;
    return at;
}

// "line L, column C" of the token the parser stopped on (`byte` counts from 1), columns in
// characters from 1: the library's own column counts from 0 past what it read.
std::string Position(std::string_view text, size_t byte) {
    const size_t at = TokenStart(text, std::min(byte == 0 ? 0 : byte - 1, text.size()));
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < at; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's reason without its own "parse error at line x, column y: " opening.
std::string ParseReason(const Json::parse_error& error) {
    std::string reason = JsonText::Reason(error);
    const size_t colon = reason.find(": ");
    if (reason.rfind("parse error", 0) == 0 && colon != std::string::npos) reason.erase(0, colon + 2);
    return reason;
}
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
    } catch (const Json::parse_error& error) {
        throw ContentError("parse error at " + Position(text, error.byte) + ": " + ParseReason(error));
    } catch (const Json::exception& error) {
        throw ContentError(Reason(error));
    }
}

}  // namespace engine
