/*
 * Turns a material's name into a new Material, either from a fixed table of looks or from a colour
 * written in the name. Named strips the optional prefix, rebuilds the id from what is left, then
 * takes the colour path for a leading # and the table path otherwise. Nothing is cached: two calls
 * with one name return separate objects with equal ids.
 */
#include "engine/graphics/Material.h"

#include <map>

#include "engine/core/ContentError.h"
#include "engine/core/Json.h"
#include "engine/core/ValueTraits.h"

namespace engine {
namespace {

// One row of the palette, holding what Material's constructor takes besides the id. Rows that
// leave out Tile get 0.
struct Look {
    Color Colour;
    const char* Texture;
    bool Lit;
    // Metres per texture repeat on world-mapped surfaces; 0 for the mesh's own coordinates.
    float Tile = 0.0f;
};

// Built on the first call and kept for the rest of the run, so references into it stay valid.
// std::less<> lets find take a string_view without building a std::string. Several rows share a
// texture and differ in tint: dirt and grass both use gravel at 4 metres a repeat.
const std::map<std::string, Look, std::less<>>& Palette() {
    static const std::map<std::string, Look, std::less<>> PALETTE = {
        {"default", {{0.8f, 0.8f, 0.8f, 1.0f}, "", true}},
        {"concrete", {{0.62f, 0.62f, 0.6f, 1.0f}, "concrete", true, 3.0f}},
        {"concrete_dark", {{0.42f, 0.43f, 0.44f, 1.0f}, "concrete", true, 3.0f}},
        {"bricks", {{0.6f, 0.33f, 0.25f, 1.0f}, "bricks", true, 1.6f}},
        {"metal", {{0.55f, 0.58f, 0.62f, 1.0f}, "brushed", true, 2.0f}},
        {"dirt", {{0.42f, 0.31f, 0.2f, 1.0f}, "gravel", true, 4.0f}},
        {"grass", {{0.3f, 0.5f, 0.22f, 1.0f}, "gravel", true, 4.0f}},
        {"sand", {{0.72f, 0.62f, 0.45f, 1.0f}, "gravel", true, 5.0f}},
        {"asphalt", {{0.3f, 0.3f, 0.31f, 1.0f}, "gravel", true, 4.0f}},
        {"plaster", {{0.82f, 0.74f, 0.6f, 1.0f}, "plaster", true, 2.5f}},
        {"roof", {{0.55f, 0.25f, 0.17f, 1.0f}, "planks", true, 1.2f}},
        {"wood", {{0.55f, 0.38f, 0.2f, 1.0f}, "planks", true, 1.2f}},
        {"crate", {{0.62f, 0.46f, 0.26f, 1.0f}, "planks", true}},
        {"ground", {{0.5f, 0.48f, 0.42f, 1.0f}, "gravel", true, 4.0f}},
        {"container_red", {{0.62f, 0.2f, 0.14f, 1.0f}, "corrugated", true, 2.4f}},
        {"container_blue", {{0.16f, 0.3f, 0.5f, 1.0f}, "corrugated", true, 2.4f}},
        {"container_green", {{0.25f, 0.42f, 0.3f, 1.0f}, "corrugated", true, 2.4f}},
        {"container_orange", {{0.78f, 0.45f, 0.14f, 1.0f}, "corrugated", true, 2.4f}},
        {"steel", {{0.32f, 0.34f, 0.36f, 1.0f}, "brushed", true, 2.0f}},
        {"hazard", {{0.85f, 0.7f, 0.15f, 1.0f}, "", true}},
        {"barrel_red", {{0.75f, 0.12f, 0.1f, 1.0f}, "brushed", true}},
        {"gas_tank", {{0.85f, 0.75f, 0.2f, 1.0f}, "brushed", true}},
        {"commandos", {{0.25f, 0.45f, 0.25f, 1.0f}, "camo", true}},
        {"enemy", {{0.5f, 0.36f, 0.26f, 1.0f}, "camo", true}},
        {"commandos_gear", {{0.14f, 0.3f, 0.7f, 1.0f}, "", true}},
        {"enemy_gear", {{0.75f, 0.16f, 0.12f, 1.0f}, "", true}},
        // Unlit, so a side's marker keeps its colour in shade and fog.
        {"commandos_marker", {{0.3f, 0.6f, 1.0f, 1.0f}, "", false}},
        {"enemy_marker", {{1.0f, 0.3f, 0.22f, 1.0f}, "", false}},
        {"boots", {{0.12f, 0.11f, 0.1f, 1.0f}, "", true}},
        {"skin", {{0.86f, 0.68f, 0.55f, 1.0f}, "", true}},
        {"weapon", {{0.16f, 0.16f, 0.17f, 1.0f}, "brushed", true}},
        {"bullet", {{1.0f, 0.85f, 0.4f, 1.0f}, "", false}},
        {"tracer", {{1.0f, 0.8f, 0.4f, 0.85f}, "", false}},
        {"muzzle_flash", {{1.0f, 0.8f, 0.35f, 1.0f}, "glow", false}},
        {"spark", {{1.0f, 0.9f, 0.6f, 1.0f}, "glow", false}},
        {"smoke", {{0.5f, 0.5f, 0.5f, 0.6f}, "glow", false}},
        {"blood", {{0.55f, 0.02f, 0.02f, 1.0f}, "glow", false}},
        {"fire", {{1.0f, 0.45f, 0.1f, 1.0f}, "glow", false}},
        {"scorched", {{0.2f, 0.15f, 0.12f, 1.0f}, "brushed", true}},
        // Soot on the ground around a wreck: a ragged dark patch, greyer and thinner to its rim.
        {"scorch", {{0.06f, 0.05f, 0.04f, 0.92f}, "scorch", true}},
        {"scope_lens", {{0.1f, 0.15f, 0.2f, 0.8f}, "", false}},
        {"sky", {{0.45f, 0.62f, 0.85f, 1.0f}, "", false}},
        {"spawn_shield", {{0.3f, 0.7f, 1.0f, 0.35f}, "", false}},
    };
    return PALETTE;
}

}  // namespace

std::shared_ptr<const Material> Material::Named(std::string_view name) {
    // 9 is the length of "material:". One prefix is removed, so "material:metal" and "metal" meet
    // in the same row and get the same id.
    if (name.starts_with("material:")) name.remove_prefix(9);
    const std::string id = "material:" + std::string(name);
    if (name.starts_with("#")) {
        // The # stays in the string handed to ReadColor. Texture, lighting and tiling keep the
        // constructor's defaults: none, lit and 0.
        const Color colour = detail::ReadColor(Json(std::string(name)));
        return std::make_shared<Material>(id, colour);
    }
    const auto found = Palette().find(name);
    // The match is exact and case-sensitive, so "Metal" or an empty name ends here.
    if (found == Palette().end()) throw ContentError("no material named '" + std::string(name) + "'");
    const Look& look = found->second;
    // An empty texture string in the row becomes an empty Texture, which means untextured.
    return std::make_shared<Material>(id, look.Colour, look.Texture, look.Lit, look.Tile);
}

}  // namespace engine
