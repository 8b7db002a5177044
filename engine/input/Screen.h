#pragma once

namespace engine {

// The size of the area the game draws to, in pixels. The window sets it when it opens and on
// every resize; headless runs and tests set it themselves. Zero sizes are allowed (a minimised
// window) and lay out as an empty screen.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    // Negative sizes are stored as zero.
    static void SetSize(int width, int height);

private:
    static int _width;
    static int _height;
};

}  // namespace engine
