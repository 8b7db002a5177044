#pragma once

#include <span>
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace engine {

// Where a cast puts its hits, nearest first: a caller's fixed buffer (keeping the nearest that
// fit, without allocating) or a growing list.
class HitSink {
public:
    explicit HitSink(std::span<RaycastHit> buffer) : _buffer(buffer) {}
    explicit HitSink(std::vector<RaycastHit>& list) : _list(&list) {}

    void Add(const RaycastHit& hit);
    int Count() const { return _list ? static_cast<int>(_list->size()) : _count; }
    // A full one-entry buffer only wants hits nearer than the one it holds.
    bool ClosestOnly() const { return !_list && _buffer.size() == 1; }
    // The distance beyond which a hit cannot be kept.
    float Horizon() const;

private:
    std::span<RaycastHit> _buffer;
    std::vector<RaycastHit>* _list = nullptr;
    int _count = 0;
};

}  // namespace engine
