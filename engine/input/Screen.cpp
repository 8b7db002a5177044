/*
 * Holds the shared drawing size, 1280 by 720 until SetSize replaces it.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

int Screen::_width = 1280;
int Screen::_height = 720;

void Screen::SetSize(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
}

}  // namespace engine
