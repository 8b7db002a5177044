#include "engine/physics/PhysicsAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/AddressSanitizer.h"

namespace engine {
namespace {

// Size classes 16, 32, ... 64 KiB; larger blocks come from the heap directly.
constexpr std::size_t SMALLEST = 16;
constexpr int CLASSES = 13;
constexpr std::size_t SLAB_BYTES = 256 * 1024;

struct FreeBlock {
    FreeBlock* Next;
};

// A slab of blocks of one class, or one large block (kind -1) of its own.
struct Slab {
    char* Begin;
    std::size_t Bytes;
    int Kind;
};

struct Pools {
    std::mutex Lock;
    FreeBlock* Free[CLASSES] = {};
    // Sorted by address, so a freed block finds its slab by a binary search.
    std::vector<Slab> Slabs;
    bool Installed = false;
};

Pools& State() {
    // Lives to the end of the process: Bullet may free blocks during static destruction.
    static Pools* pools = new Pools();
    return *pools;
}

int KindOf(std::size_t size) {
    int kind = 0;
    for (std::size_t bytes = SMALLEST; bytes < size; bytes *= 2) ++kind;
    return kind;
}

std::size_t BytesOf(int kind) {
    return SMALLEST << kind;
}

char* AddSlab(Pools& pools, std::size_t bytes, int kind) {
    char* begin = static_cast<char*>(::operator new(bytes));
    const Slab slab{begin, bytes, kind};
    pools.Slabs.insert(std::upper_bound(pools.Slabs.begin(), pools.Slabs.end(), slab,
                                        [](const Slab& a, const Slab& b) { return a.Begin < b.Begin; }),
                       slab);
    return begin;
}

void FillClass(Pools& pools, int kind) {
    char* begin = AddSlab(pools, SLAB_BYTES, kind);
    const std::size_t bytes = BytesOf(kind);
    for (std::size_t offset = SLAB_BYTES; offset >= bytes; offset -= bytes) {
        auto* block = reinterpret_cast<FreeBlock*>(begin + offset - bytes);
        block->Next = pools.Free[kind];
        pools.Free[kind] = block;
    }
}

}  // namespace

void PhysicsAllocator::Install() {
    if (ADDRESS_SANITIZED) return;
    Pools& pools = State();
    const std::lock_guard<std::mutex> guard(pools.Lock);
    if (pools.Installed) return;
    pools.Installed = true;
    btAlignedAllocSetCustom(Allocate, Free);
}

int64_t PhysicsAllocator::SlabCount() {
    Pools& pools = State();
    const std::lock_guard<std::mutex> guard(pools.Lock);
    return static_cast<int64_t>(pools.Slabs.size());
}

void* PhysicsAllocator::Allocate(std::size_t size) {
    const int kind = KindOf(size);
    Pools& pools = State();
    const std::lock_guard<std::mutex> guard(pools.Lock);
    if (kind >= CLASSES) return AddSlab(pools, size, -1);
    if (!pools.Free[kind]) FillClass(pools, kind);
    FreeBlock* block = pools.Free[kind];
    pools.Free[kind] = block->Next;
    return block;
}

void PhysicsAllocator::Free(void* block) {
    if (!block) return;
    Pools& pools = State();
    const std::lock_guard<std::mutex> guard(pools.Lock);
    char* at = static_cast<char*>(block);
    auto slab = std::upper_bound(pools.Slabs.begin(), pools.Slabs.end(), at,
                                 [](const char* address, const Slab& s) { return address < s.Begin; });
    if (slab != pools.Slabs.begin()) {
        --slab;
        if (at < slab->Begin + slab->Bytes) {
            if (slab->Kind < 0) {
                ::operator delete(slab->Begin);
                pools.Slabs.erase(slab);
                return;
            }
            auto* freed = static_cast<FreeBlock*>(block);
            freed->Next = pools.Free[slab->Kind];
            pools.Free[slab->Kind] = freed;
            return;
        }
    }
    // Not ours: Bullet had it from the heap before the pools were installed.
    std::free(block);
}

}  // namespace engine
