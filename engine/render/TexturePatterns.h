#pragma once

#include <optional>
#include <string_view>

#include "engine/render/RgbaImage.h"

namespace engine {

// The surface patterns materials name: "checker", "noise", "bricks", "brushed", "planks", "camo",
// "concrete" (cast slabs), "gravel" (ground), "corrugated" (container sheet), "plaster" and
// "glow" (a soft round spot for flashes, sparks and smoke). Greyscale around white, so the
// material's colour sets the hue. Drawn by code, the same every time.
class TexturePatterns {
public:
    static std::optional<RgbaImage> Generate(std::string_view name);

private:
    static RgbaImage Checker();
    static RgbaImage Noise();
    static RgbaImage Bricks();
    static RgbaImage Brushed();
    static RgbaImage Planks();
    static RgbaImage Camo();
    static RgbaImage Glow();
    // A ragged soft blob for smoke and dust.
    static RgbaImage Puff();
    static RgbaImage Scorch();
    static RgbaImage Concrete();
    static RgbaImage Gravel();
    static RgbaImage Corrugated();
    static RgbaImage Plaster();
};

}  // namespace engine
