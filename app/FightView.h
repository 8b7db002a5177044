#pragma once

// What the player's view shows, for pictures of a match: a picture is worth taking when a living
// opponent stands in the middle of the view, near enough to be seen, with nothing in between.
class FightView {
public:
    static bool InView();

    // Metres within which an opponent reads in a picture.
    static constexpr float RANGE = 35.0f;
    // The share of the view's width and height, about its centre, the opponent must stand in.
    static constexpr float MIDDLE = 0.6f;
};
