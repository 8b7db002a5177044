/*
 * Keeps one drawing size for the whole program, each side at least one pixel so that Aspect never
 * divides by zero.
 */
#include "engine/graphics/Screen.h"

#include <algorithm>

namespace engine {

int Screen::_width = 1280;
int Screen::_height = 720;

void Screen::SetSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

}  // namespace engine
