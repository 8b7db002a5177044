/*
 * Sends the global operators new through one counting function and the deletes to std::free.
 * Address-sanitised builds take the first branch, which defines no operators and reports zero.
 * Callers should ask Counts before they trust a difference between two totals.
 */
#include "tests/support/heap/HeapCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/AddressSanitizer.h"

#if defined(ENGINE_ADDRESS_SANITIZED)

bool HeapCounter::Counts() {
    return false;
}

int64_t HeapCounter::Allocations() {
    return 0;
}

#else

namespace {

// Initialised at compile time, so blocks taken by static constructors are counted too.
std::atomic<int64_t> allocations{0};

void* Allocate(std::size_t size, std::size_t align) {
    // Relaxed order is enough, as the counter guards no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
    // 128. A request for zero bytes takes one, because malloc(0) may return null and would look
    // like a failure.
    void* block = align > alignof(std::max_align_t)
                      ? std::aligned_alloc(align, (size + align - 1) / align * align)
                      : std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

bool HeapCounter::Counts() {
    return true;
}

int64_t HeapCounter::Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    // An alignment of 0 selects plain malloc.
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* block) noexcept {
    // malloc and aligned_alloc blocks are both released by free, so the delete forms need neither
    // size nor alignment.
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}

#endif
