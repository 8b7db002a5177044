#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Vector.h"

namespace engine {

// How a surface looks: a colour, optionally multiplied by a texture the renderer generates by
// name ("checker", "noise", "bricks", ...), lit by the scene's lights or not.
class Material final : public Asset {
public:
    Color Colour{1.0f, 1.0f, 1.0f, 1.0f};
    // Empty for an untextured surface.
    std::string Texture;
    bool Lit = true;
    // Metres of surface one repeat of the texture covers, laid out in world space on the face's
    // plane (walls, floors, crates of any size); 0 maps the texture by the mesh's own coordinates.
    float WorldTile = 0.0f;

    Material(std::string id, Color colour, std::string texture = "", bool lit = true, float worldTile = 0.0f)
        : Asset(std::move(id)), Colour(colour), Texture(std::move(texture)), Lit(lit), WorldTile(worldTile) {}

    // A material of the game's palette by name ("concrete", "metal", "muzzle_flash", ...), or a
    // plain lit colour written "#rrggbb" / "#rrggbbaa"; "material:" may prefix either.
    // Throws ContentError for anything else.
    static std::shared_ptr<const Material> Named(std::string_view name);
};

}  // namespace engine
