#include "engine/graphics/Material.h"

#include <map>

#include "engine/core/ContentError.h"
#include "engine/core/Json.h"
#include "engine/core/ValueTraits.h"

namespace engine {
namespace {

struct Look {
    Color colour;
    const char* texture;
    bool lit;
};

const std::map<std::string, Look, std::less<>>& Palette() {
    static const std::map<std::string, Look, std::less<>> palette = {
        {"default", {{0.8f, 0.8f, 0.8f, 1.0f}, "", true}},
        {"concrete", {{0.62f, 0.62f, 0.6f, 1.0f}, "noise", true}},
        {"bricks", {{0.6f, 0.33f, 0.25f, 1.0f}, "bricks", true}},
        {"metal", {{0.55f, 0.58f, 0.62f, 1.0f}, "brushed", true}},
        {"dirt", {{0.42f, 0.31f, 0.2f, 1.0f}, "noise", true}},
        {"grass", {{0.3f, 0.5f, 0.22f, 1.0f}, "noise", true}},
        {"wood", {{0.55f, 0.38f, 0.2f, 1.0f}, "planks", true}},
        {"ground", {{0.5f, 0.48f, 0.42f, 1.0f}, "checker", true}},
        {"barrel_red", {{0.75f, 0.12f, 0.1f, 1.0f}, "brushed", true}},
        {"gas_tank", {{0.85f, 0.75f, 0.2f, 1.0f}, "brushed", true}},
        {"commandos", {{0.25f, 0.45f, 0.25f, 1.0f}, "camo", true}},
        {"enemy", {{0.55f, 0.2f, 0.18f, 1.0f}, "camo", true}},
        {"skin", {{0.86f, 0.68f, 0.55f, 1.0f}, "", true}},
        {"weapon", {{0.16f, 0.16f, 0.17f, 1.0f}, "brushed", true}},
        {"bullet", {{1.0f, 0.85f, 0.4f, 1.0f}, "", false}},
        {"muzzle_flash", {{1.0f, 0.8f, 0.35f, 1.0f}, "glow", false}},
        {"spark", {{1.0f, 0.9f, 0.6f, 1.0f}, "glow", false}},
        {"smoke", {{0.5f, 0.5f, 0.5f, 0.6f}, "glow", false}},
        {"blood", {{0.55f, 0.02f, 0.02f, 1.0f}, "glow", false}},
        {"fire", {{1.0f, 0.45f, 0.1f, 1.0f}, "glow", false}},
        {"scope_lens", {{0.1f, 0.15f, 0.2f, 0.8f}, "", false}},
        {"sky", {{0.45f, 0.62f, 0.85f, 1.0f}, "", false}},
        {"spawn_shield", {{0.3f, 0.7f, 1.0f, 0.35f}, "", false}},
    };
    return palette;
}

}  // namespace

std::shared_ptr<const Material> Material::Named(std::string_view name) {
    if (name.starts_with("material:")) name.remove_prefix(9);
    const std::string id = "material:" + std::string(name);
    if (name.starts_with("#")) {
        const Color colour = detail::ReadColor(Json(std::string(name)));
        return std::make_shared<Material>(id, colour);
    }
    const auto found = Palette().find(name);
    if (found == Palette().end()) throw ContentError("no material named '" + std::string(name) + "'");
    return std::make_shared<Material>(id, found->second.colour, found->second.texture, found->second.lit);
}

}  // namespace engine
