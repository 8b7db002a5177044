#pragma once

namespace engine {

// The size of the area the game draws to, in pixels. The window sets it when it opens and on every
// resize; headless runs and tests set it themselves. Zero sizes are allowed (a minimised window)
// and lay out as an empty screen.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    // Negative sizes are stored as zero.
    static void SetSize(int width, int height);
    // Width over height; 1 while the screen has no height, so projections stay finite.
    static float Aspect() {
        return _height > 0 ? static_cast<float>(_width) / static_cast<float>(_height) : 1.0f;
    }

private:
    static int _width;
    static int _height;
};

}  // namespace engine
