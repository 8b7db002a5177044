#pragma once

#include <cstdint>

// Counts every heap block a program takes: linking this object replaces the global operator new
// and delete, so each block taken, by our code or a library's, adds one. Address-sanitised builds
// keep the sanitizer's own operators (libraries would take blocks from them and hand them back to
// ours), so nothing is counted there.
class HeapCounter {
public:
    // Whether this build counts at all.
    static bool Counts();
    // Blocks taken since the program started.
    static int64_t Allocations();
};
