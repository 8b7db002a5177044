/*
 * Maps each argument kind to a fixed word, with "no" for a method that takes none; a value outside
 * the enumeration falls past the switch and gives "?".
 */
#include "engine/core/MethodInfo.h"

namespace engine {

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no";
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::String:
            return "string";
        case ArgumentKind::Object:
            return "object";
    }
    return "?";
}

}  // namespace engine
