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

    // Blocks whose last handle let go are kept for the next object, so a spawn costs no heap.
    static LifeToken* Create(Object* target);
    static void Retain(LifeToken* token) {
        if (token) ++token->Handles;
    }
    // Out of line: the last release hands the block back.
    static void Release(LifeToken* token);
};

}  // namespace engine
