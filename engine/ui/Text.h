#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label. The text is kept exactly as set, rich-text tags such as <color=orange>..</color>
// included; the renderer interprets them when RichText is on.
class Text : public Graphic {
public:
    std::string Value;
    int FontSize = 14;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool RichText = true;
    // Optional; the renderer's default font without one.
    std::shared_ptr<const Asset> Font;
};

}  // namespace engine
