/*
 * Fit sizes and fades each label on its own; Arrange then settles them from nearest to farthest,
 * raising each one clear of those already placed. Results go back to the callers' order.
 */
#include "engine/render/LabelLayout.h"

#include <algorithm>
#include <numeric>

namespace engine {

// Strict comparisons, so labels that only share an edge do not overlap.
bool LabelLayout::Overlap(const Rect& a, const Rect& b) {
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

LabelLayout::Placed LabelLayout::Fit(const Wanted& wanted) const {
    Placed placed;
    const float height = wanted.Natural.Height();
    // The default placement is not shown, and leaving here avoids dividing by a zero height.
    if (height <= 0.0f || wanted.Natural.Width() <= 0.0f) return placed;
    const float shown = std::clamp(height, _rules.MinHeight, _rules.MaxHeight);
    placed.Scale = shown / height;
    // The floor prevents division by zero when both fade distances are equal. With 36 and 55, a
    // distance of 45.5 gives 9.5 / 19, an alpha of 0.5.
    const float span = std::max(_rules.FadeEnd - _rules.FadeStart, 1e-3f);
    placed.Alpha = std::clamp((_rules.FadeEnd - wanted.Distance) / span, 0.0f, 1.0f);
    const Vector2 size = wanted.Natural.Size() * placed.Scale;
    const float centre = wanted.Natural.Center().x;
    const float bottom = wanted.Natural.Min.y;
    placed.Screen = {{centre - size.x * 0.5f, bottom}, {centre + size.x * 0.5f, bottom + size.y}};
    placed.Shown = placed.Alpha > 0.0f;
    return placed;
}

std::vector<LabelLayout::Placed> LabelLayout::Arrange(std::span<const Wanted> wanted) const {
    std::vector<Placed> placed(wanted.size());
    std::vector<size_t> order(wanted.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so of two equally distant labels the one given first keeps its place.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return wanted[a].Distance < wanted[b].Distance; });
    std::vector<Rect> taken;
    for (const size_t index : order) {
        Placed label = Fit(wanted[index]);
        if (label.Shown) {
            const float start = label.Screen.Min.y;
            // Each pass lifts the label above the lowest top it still overlaps.
            for (bool moved = true; moved && label.Shown;) {
                moved = false;
                for (const Rect& other : taken) {
                    if (!Overlap(label.Screen, other)) continue;
                    // Positive for any overlap when the gap is not negative, so labels only rise.
                    // With a gap of 2, a top at 100 and a bottom at 90 give a lift of 12.
                    const float lift = other.Max.y + _rules.Gap - label.Screen.Min.y;
                    label.Screen.Min.y += lift;
                    label.Screen.Max.y += lift;
                    moved = true;
                }
                if (label.Screen.Min.y - start > _rules.MaxRaise) label.Shown = false;
            }
        }
        // A hidden label takes no room, so it never pushes farther ones.
        if (label.Shown) taken.push_back(label.Screen);
        placed[index] = label;
    }
    return placed;
}

}  // namespace engine
