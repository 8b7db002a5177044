#pragma once

#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

// Parsing of JSON text from outside the program (content files, stored records). Every problem
// the JSON library can raise comes out as one ContentError with a plain reason and the position:
// bad syntax, invalid UTF-8, a number out of a double's range, and nesting deeper than
// MAX_DEPTH, which no content needs and which would exhaust the stack of recursive readers.
class JsonText {
public:
    static constexpr int MAX_DEPTH = 256;

    static Json Parse(std::string_view text);
    // The library's message without its "[json.exception.xxx.nnn] " prefix.
    static std::string Reason(const std::exception& error);
};

}  // namespace engine
