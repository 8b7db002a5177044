#pragma once

#include <cstdint>

namespace engine {

class Object;

// Shared control block between an object and the weak handles that point at it. The object
// clears `target` when it is destroyed; the block lives while any handle holds it. The engine
// runs on one thread, so the count is a plain integer.
struct LifeToken {
    Object* Target;
    uint32_t Handles;

    static LifeToken* Create(Object* target) { return new LifeToken{target, 1}; }
    static void Retain(LifeToken* token) {
        if (token) ++token->Handles;
    }
    // Out of line: the last release frees the block.
    static void Release(LifeToken* token);
};

}  // namespace engine
