/*
 * Bounds projects a box to the screen rectangle it covers, and Split cuts an area into pieces that
 * each carry a bit mask of the lights overlapping them. Split is greedy: each round makes the
 * single cut that most reduces the sum of size times light count. The returned list is a member,
 * so the next Split overwrites it.
 */
#include "engine/render/LightPieces.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace engine {
namespace {

// Points closer to the eye's plane than this (in clip-space w) count as behind it.
constexpr float NEAR_W = 1.0e-3f;

// Expects a positive w; Bounds passes only points in front of the eye's plane or on the NEAR_W
// crossing.
void Take(ScreenArea& area, const Vector4& clip) {
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    area.Left = std::min(area.Left, x);
    area.Right = std::max(area.Right, x);
    area.Bottom = std::min(area.Bottom, y);
    area.Top = std::max(area.Top, y);
}

}  // namespace

ScreenArea LightPieces::Bounds(const Matrix4& viewProjection, const Vector3& low, const Vector3& high,
                               float margin) {
    Vector4 clip[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose x, y and z, so corner 5 is high x, low y, high z.
        const Vector3 corner(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
        clip[i] = viewProjection * Vector4(corner, 1.0f);
    }
    constexpr float FAR = std::numeric_limits<float>::infinity();
    // Starts inside out so the first point sets every side. A box wholly behind the eye adds no
    // point and stays that way, with Left above Right.
    ScreenArea area{FAR, FAR, -FAR, -FAR};
    for (int i = 0; i < 8; ++i) {
        const bool front = clip[i].w > NEAR_W;
        if (front) Take(area, clip[i]);
        // The box's edges run between corners one bit apart; where one crosses the eye's plane,
        // the crossing bounds what shows of the box.
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Setting a bit that is already set gives i again, so each of the twelve edges is
            // looked at once, from its lower end.
            const int j = i | bit;
            if (j == i || front == (clip[j].w > NEAR_W)) continue;
            // The two ends lie on different sides of NEAR_W, so the divisor is never zero. For w
            // of 1 and -1, t is 0.4995.
            const float t = (NEAR_W - clip[i].w) / (clip[j].w - clip[i].w);
            Take(area, clip[i] + (clip[j] - clip[i]) * t);
        }
    }
    // The margin is in the same -1..1 units and is added before clamping. A box wholly off one
    // side ends with its bounds crossed, not with a sliver at the edge.
    area.Left = std::max(area.Left - margin, -1.0f);
    area.Bottom = std::max(area.Bottom - margin, -1.0f);
    area.Right = std::min(area.Right + margin, 1.0f);
    area.Top = std::min(area.Top + margin, 1.0f);
    return area;
}

const std::vector<LightPieces::Piece>& LightPieces::Split(const ScreenArea& whole,
                                                          std::span<const ScreenArea> lights, int most,
                                                          float least) {
    // The masks have 32 bits, so lights past the first 32 are left out of every piece.
    _lights = lights.subspan(0, std::min<size_t>(lights.size(), 32));
    _pieces.clear();
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. Three lights give
    // binary 111.
    const uint32_t all = _lights.size() >= 32 ? ~0u : (1u << _lights.size()) - 1u;
    _pieces.push_back({whole, Reaching(whole, all)});
    while (static_cast<int>(_pieces.size()) < most) {
        float best = least;
        size_t cut = _pieces.size();
        ScreenArea first;
        ScreenArea second;
        for (size_t p = 0; p < _pieces.size(); ++p) {
            const Piece& piece = _pieces[p];
            const float cost = Cost(piece.Area, piece.Lights);
            const auto consider = [&](const ScreenArea& a, const ScreenArea& b) {
                // If a piece of size 4 with two lights is halved and one half loses a light, the
                // cost falls from 8 to 4 + 2, a saving of 2.
                const float saving = cost - Cost(a, piece.Lights) - Cost(b, piece.Lights);
                // A cut must save more than `least`, and on a tie the first one found stays.
                if (saving <= best) return;
                best = saving;
                cut = p;
                first = a;
                second = b;
            };
            // Cuts the piece at a light's two edges along one axis, given by its low and high bound.
            const auto cutAlong = [&](float ScreenArea::*low, float ScreenArea::*high,
                                      const ScreenArea& light) {
                for (const float at : {light.*low, light.*high}) {
                    // An edge on or outside the piece's border would leave one side empty or
                    // inverted.
                    if (at <= piece.Area.*low || at >= piece.Area.*high) continue;
                    ScreenArea a = piece.Area;
                    ScreenArea b = piece.Area;
                    a.*high = b.*low = at;
                    consider(a, b);
                }
            };
            for (size_t i = 0; i < _lights.size(); ++i) {
                if (!(piece.Lights >> i & 1u)) continue;
                cutAlong(&ScreenArea::Left, &ScreenArea::Right, _lights[i]);
                cutAlong(&ScreenArea::Bottom, &ScreenArea::Top, _lights[i]);
            }
        }
        if (cut == _pieces.size()) break;
        // Copied before the piece is overwritten, as both halves need the parent's mask; a light
        // that misses the parent cannot reach either half. The list changes only here, after the
        // search has finished with its references into it.
        const uint32_t candidates = _pieces[cut].Lights;
        _pieces[cut] = {first, Reaching(first, candidates)};
        _pieces.push_back({second, Reaching(second, candidates)});
    }
    return _pieces;
}

uint32_t LightPieces::Reaching(const ScreenArea& area, uint32_t candidates) const {
    uint32_t reaching = 0;
    for (size_t i = 0; i < _lights.size(); ++i) {
        if ((candidates >> i & 1u) && _lights[i].Overlaps(area)) reaching |= 1u << i;
    }
    return reaching;
}

// Counts the lights again for the given area, so a trial half is charged only for those that still
// reach it.
float LightPieces::Cost(const ScreenArea& area, uint32_t candidates) const {
    return area.Size() * static_cast<float>(std::popcount(Reaching(area, candidates)));
}

}  // namespace engine
