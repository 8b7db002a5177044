#pragma once

#include <span>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

// Places the labels that float over things in the world (names, kill counts, damage numbers)
// on the screen so that they never overlap and stay readable: a label keeps a height between
// a smallest and a largest size in pixels whatever its distance, fades out far away, and the
// nearer of two labels keeps its place while the farther one moves up out of its way, or is
// hidden when it would have to move too far.
class LabelLayout {
public:
    struct Rules {
        float MinHeight = 34.0f;
        float MaxHeight = 54.0f;
        float FadeStart = 36.0f;
        float FadeEnd = 55.0f;
        // How far up, in pixels, a label may move to clear the ones in front of it.
        float MaxRaise = 90.0f;
        float Gap = 2.0f;
    };

    struct Wanted {
        // Where the label would sit at its natural size; its anchor is the bottom centre.
        Rect Natural;
        float Distance = 0.0f;
    };

    struct Placed {
        Rect Screen;
        // The factor from natural to shown size.
        float Scale = 1.0f;
        float Alpha = 1.0f;
        bool Shown = false;
    };

    explicit LabelLayout(Rules rules) : _rules(rules) {}

    // One placement per wanted label, in the order given.
    std::vector<Placed> Arrange(std::span<const Wanted> wanted) const;

    static bool Overlap(const Rect& a, const Rect& b);
    // Whether a label this far off is faded out wholly, so never shown.
    bool FadedOut(float distance) const { return distance >= _rules.FadeEnd; }

private:
    Placed Fit(const Wanted& wanted) const;

    Rules _rules;
};

}  // namespace engine
