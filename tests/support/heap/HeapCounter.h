#pragma once

#include <cstdint>

// Counts every heap block a program takes: linking this object replaces the global operator new
// and delete, so each block taken, by our code or a library's, adds one.
class HeapCounter {
public:
    // Blocks taken since the program started.
    static int64_t Allocations();
};
