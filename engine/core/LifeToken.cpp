/*
 * Allocates and recycles the control blocks behind weak handles. Released blocks form a per-thread
 * stack that Create draws from before using the heap; under the address sanitizer both ends use
 * plain new and delete.
 */
#include "engine/core/LifeToken.h"

#include "engine/core/AddressSanitizer.h"

namespace engine {

namespace {
// The sanitizers must see every block's own life, so they get plain heap blocks.
constexpr bool KEEP_BLOCKS = !ADDRESS_SANITIZED;

// A free block needs no token, so the link to the next one shares its storage.
union FreeBlock {
    LifeToken Token;
    FreeBlock* Next;
};
thread_local FreeBlock* freeBlocks = nullptr;
}  // namespace

LifeToken* LifeToken::Create(Object* target) {
    if (KEEP_BLOCKS && freeBlocks) {
        FreeBlock* block = freeBlocks;
        // Read the link before writing the token, which overwrites it.
        freeBlocks = block->Next;
        block->Token = LifeToken{target, 1};
        return &block->Token;
    }
    if (!KEEP_BLOCKS) return new LifeToken{target, 1};
    return &(new FreeBlock{LifeToken{target, 1}})->Token;
}

void LifeToken::Release(LifeToken* token) {
    if (!token || --token->Handles != 0) return;
    if (!KEEP_BLOCKS) {
        delete token;
        return;
    }
    auto* block = reinterpret_cast<FreeBlock*>(token);
    block->Next = freeBlocks;
    freeBlocks = block;
}

}  // namespace engine
