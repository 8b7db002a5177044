#pragma once

#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

// The one layout in which scene and template files are written, so that a file loaded and saved
// without edits comes out byte for byte the same and a saved file diffs cleanly in review:
// - two spaces of indentation, one member or element per line, a newline at the end;
// - a list of numbers and booleans only (a vector, a colour, a quaternion) on one line;
// - members in a fixed order that depends on the keys alone, never on the code that reads them:
//   the structural keys first (id, instance, ref, template, type, name, tag, layer, active,
//   enabled, transform, position, rotation, scale), the large lists last (components, children,
//   objects), every other key in between in byte order;
// - numbers as the shortest text that reads back to the same double (so every float field keeps
//   its exact value), whole numbers without a fraction, other floats with one ("2.0").
class CanonicalJson {
public:
    // Throws ContentError for a number that JSON cannot hold (not finite) and for text that is
    // not valid UTF-8, naming where it sits.
    static std::string Write(const Json& value);
    // The first line (from 1) where `text` differs from its canonical form, or 0 when it is in
    // it. Throws ContentError when the text is not JSON.
    static int FirstDifferentLine(std::string_view text);
};

}  // namespace engine
