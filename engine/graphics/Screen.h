#pragma once

namespace engine {

// Size in pixels of what the game draws into; the window or the offscreen target sets it.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    // Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);
    static float Aspect() { return static_cast<float>(_width) / static_cast<float>(_height); }

private:
    static int _width;
    static int _height;
};

}  // namespace engine
