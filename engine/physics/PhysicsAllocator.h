#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Bullet's memory for the whole process: blocks of one size class per slab, handed back and out
// through free lists, so a step that makes and drops contact records and pair algorithms takes
// nothing from the heap once the match has warmed up. Large blocks have a slab each; blocks that
// Bullet had before it was installed go back to the heap.
class PhysicsAllocator {
public:
    // Installs it once; later calls and sanitized builds (which must see every block's life)
    // leave Bullet's allocation as it is.
    static void Install();
    // Slabs (and large blocks) held from the heap now.
    static int64_t SlabCount();

    // Bullet's allocation hooks.
    static void* Allocate(std::size_t size);
    static void Free(void* block);
};

}  // namespace engine
