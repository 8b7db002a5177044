/*
 * Keeps hits sorted by distance as they arrive, in a growing list or in a fixed buffer that drops
 * its farthest hit when full.
 */
#include "engine/physics/HitSink.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    return a.Distance < b.Distance;
}
}  // namespace

void HitSink::Add(const RaycastHit& hit) {
    if (_list) {
        _list->insert(std::upper_bound(_list->begin(), _list->end(), hit, Nearer), hit);
        return;
    }
    if (_buffer.empty()) return;
    const auto used = _buffer.begin() + _count;
    // Equal distances keep their order of arrival. A full buffer of 1, 4, 9 given 2 becomes 1, 2,
    // 4, and given 10 stays as it is.
    const auto at = std::upper_bound(_buffer.begin(), used, hit, Nearer);
    if (at == _buffer.end()) return;
    std::move_backward(at, used == _buffer.end() ? used - 1 : used,
                       (used == _buffer.end() ? used : used + 1));
    *at = hit;
    _count = std::min<int>(_count + 1, static_cast<int>(_buffer.size()));
}

float HitSink::Horizon() const {
    if (_list || _count < static_cast<int>(_buffer.size())) return std::numeric_limits<float>::infinity();
    return _buffer.back().Distance;
}

}  // namespace engine
