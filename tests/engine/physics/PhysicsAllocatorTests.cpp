#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/physics/PhysicsAllocator.h"

namespace engine {
namespace {

// Blocks given back are handed out again: a second round of the same sizes takes no new slab,
// and every block holds its whole size without touching another.
TEST(PhysicsAllocatorTest, BlocksGivenBackAreReusedWithoutNewSlabs) {
    const std::size_t sizes[] = {1, 16, 17, 200, 4096, 65536};
    for (const std::size_t size : sizes) {
        std::vector<void*> blocks;
        for (int i = 0; i < 40; ++i) {
            blocks.push_back(PhysicsAllocator::Allocate(size));
            std::memset(blocks.back(), i, size);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % 16, 0u) << size;
        }
        for (int i = 0; i < 40; ++i) {
            const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
            EXPECT_TRUE(bytes[0] == i && bytes[size - 1] == i) << size << " block " << i;
        }
        for (void* block : blocks) PhysicsAllocator::Free(block);
        const int64_t slabs = PhysicsAllocator::SlabCount();
        for (void*& block : blocks) block = PhysicsAllocator::Allocate(size);
        EXPECT_EQ(PhysicsAllocator::SlabCount(), slabs) << size;
        for (void* block : blocks) PhysicsAllocator::Free(block);
    }
}

TEST(PhysicsAllocatorTest, LargeBlocksHaveASlabOfTheirOwnUntilFreed) {
    const int64_t before = PhysicsAllocator::SlabCount();
    void* large = PhysicsAllocator::Allocate(3 * 65536);
    std::memset(large, 1, 3 * 65536);
    EXPECT_EQ(PhysicsAllocator::SlabCount(), before + 1);
    PhysicsAllocator::Free(large);
    EXPECT_EQ(PhysicsAllocator::SlabCount(), before);
}

// Bullet may free a block it took from the heap before the pools were installed.
TEST(PhysicsAllocatorTest, ABlockFromTheHeapGoesBackToTheHeap) {
    const int64_t before = PhysicsAllocator::SlabCount();
    PhysicsAllocator::Free(std::malloc(64));
    PhysicsAllocator::Free(nullptr);
    EXPECT_EQ(PhysicsAllocator::SlabCount(), before);
}

}  // namespace
}  // namespace engine
