#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

// A rectangle of the frame in normalised device coordinates (-1 to 1 across and up).
struct ScreenArea {
    float Left = 1.0f;
    float Bottom = 1.0f;
    float Right = -1.0f;
    float Top = -1.0f;

    bool Empty() const { return Left >= Right || Bottom >= Top; }
    float Size() const { return Empty() ? 0.0f : (Right - Left) * (Top - Bottom); }
    bool Overlaps(const ScreenArea& other) const {
        return Left < other.Right && other.Left < Right && Bottom < other.Top && other.Bottom < Top;
    }
};

// Splits the frame area of a large surface into a few pieces, each drawn with only the point
// lights whose reach can show in it: a floor with a lamp in each corner pays for one lamp per
// pixel rather than for all four.
class LightPieces {
public:
    struct Piece {
        ScreenArea Area;
        // Bit i: light i of the list given to Split reaches into the piece.
        uint32_t Lights = 0;
    };

    // Where the world box from `low` to `high` can show through `viewProjection`: the bounds of
    // its corners in front of the eye and of its edges' crossings of the eye's plane, widened by
    // `margin` and clipped to the frame; empty when the box lies wholly behind the eye or beside
    // the frame.
    static ScreenArea Bounds(const Matrix4& viewProjection, const Vector3& low, const Vector3& high,
                             float margin);

    // Cuts `whole` along the edges of the lights' areas, the cut that takes the most light off
    // first (area times the lights each side overlaps), into at most `most` pieces; a cut that
    // takes off less than `least` is not made. The pieces tile `whole` exactly.
    const std::vector<Piece>& Split(const ScreenArea& whole, std::span<const ScreenArea> lights, int most,
                                    float least);

private:
    uint32_t Reaching(const ScreenArea& area, uint32_t candidates) const;
    float Cost(const ScreenArea& area, uint32_t candidates) const;

    std::span<const ScreenArea> _lights;
    std::vector<Piece> _pieces;
};

}  // namespace engine
