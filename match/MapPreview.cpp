/*
 * Turns a scene's JSON into a small top-down picture. Draw walks the object tree with Collect,
 * which flattens it into a list of Footprints on the x/z plane; Paint later scales that list to
 * the sprite and paints it. The list moves into the sprite's paint callback, so painting no longer
 * needs the JSON. Positions add up from parent to child, but rotation is not read and a parent's
 * scale does not reach its children.
 */
#include "match/MapPreview.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/scene/ContentFolder.h"

namespace {

// The x/z rectangle an object covers, in scene units. When round is set, Paint takes the centre
// and the x width and draws a circle.
struct Footprint {
    float minX, minZ, maxX, maxZ;
    engine::Color colour;
    bool round;
};

// The fallback covers only a missing key; a key that is present must hold three numbers.
engine::Vector3 ReadVector(const engine::Json& transform, const char* key, engine::Vector3 fallback) {
    if (!transform.contains(key)) return fallback;
    const engine::Json& v = transform[key];
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

engine::Color SolidColour(const engine::Json& object) {
    const std::string tag = object.value("tag", "");
    if (tag == "Metal") return {0.42f, 0.47f, 0.55f, 1.0f};
    if (tag == "Dirt") return {0.36f, 0.33f, 0.24f, 1.0f};
    return {0.62f, 0.6f, 0.56f, 1.0f};
}

bool HasComponent(const engine::Json& object, std::string_view type) {
    if (!object.contains("components")) return false;
    return std::any_of(object["components"].begin(), object["components"].end(),
                       [&](const engine::Json& c) { return c.value("type", "") == type; });
}

// Trigger volumes (spawn shields, the fall-out plane) are not part of what a player sees.
bool IsTrigger(const engine::Json& object) {
    for (const engine::Json& c : object.value("components", engine::Json::array())) {
        if (c.value("type", "") == "BoxCollider" && c.value("isTrigger", false)) return true;
    }
    return false;
}

// Adds the object's own footprint, if it has one, then those of its children. offset is the
// parent's summed position, and group is the parent's name, by which spawn points are recognised.
void Collect(const engine::Json& object, const engine::Vector3& offset, const std::string& group,
             std::vector<Footprint>& out) {
    const engine::Json transform = object.value("transform", engine::Json::object());
    const engine::Vector3 position = offset + ReadVector(transform, "position", engine::Vector3(0.0f));
    const engine::Vector3 scale = ReadVector(transform, "scale", engine::Vector3(1.0f));
    const std::string name = object.value("name", "");
    // Tested first, so an object with an "instance" key gets a fixed mark 1.6 units across,
    // whatever its scale, and is not drawn as a box as well.
    if (object.contains("instance")) {
        out.push_back({position.x - 0.8f,
                       position.z - 0.8f,
                       position.x + 0.8f,
                       position.z + 0.8f,
                       {0.9f, 0.55f, 0.15f, 1.0f},
                       true});
    } else if (HasComponent(object, "BoxCollider") && !IsTrigger(object) && position.y > -2.0f) {
        // A box lower than half its longer side and centred below zero is darkened, which sets the
        // ground apart: scale (20, 1, 10) at y -0.5 passes, since 1 < 10, while the same box at y
        // 0.5 keeps its full colour.
        const engine::Color colour = scale.y < 0.5f * std::max(scale.x, scale.z) && position.y < 0.0f
                                         ? SolidColour(object) * engine::Color(0.6f, 0.6f, 0.6f, 1.0f)
                                         : SolidColour(object);
        out.push_back({position.x - scale.x / 2, position.z - scale.z / 2, position.x + scale.x / 2,
                       position.z + scale.z / 2, colour, false});
    } else if (group.find("SpawnPoints") != std::string::npos) {
        const bool commandos = group.find("Commandos") != std::string::npos;
        const engine::Color colour =
            commandos ? engine::Color{0.3f, 0.6f, 1.0f, 1.0f} : engine::Color{1.0f, 0.32f, 0.25f, 1.0f};
        out.push_back(
            {position.x - 0.9f, position.z - 0.9f, position.x + 0.9f, position.z + 0.9f, colour, true});
    }
    if (!object.contains("children")) return;
    for (const engine::Json& child : object["children"]) Collect(child, position, name, out);
}

void Paint(engine::Sprite& sprite, std::vector<Footprint>& shapes) {
    sprite.Fill({0.08f, 0.1f, 0.13f, 1.0f});
    // The first shape seeds the bounds below, so an empty list must stop at the background.
    if (shapes.empty()) return;
    float minX = shapes[0].minX, minZ = shapes[0].minZ, maxX = shapes[0].maxX, maxZ = shapes[0].maxZ;
    for (const Footprint& s : shapes) {
        minX = std::min(minX, s.minX);
        minZ = std::min(minZ, s.minZ);
        maxX = std::max(maxX, s.maxX);
        maxZ = std::max(maxZ, s.maxZ);
    }
    // Fit the map into the picture with a margin, north (+z) up.
    const float margin = 8.0f;
    // The smaller ratio keeps the proportions and fits both sides: a map of 100 by 50 gives
    // min(304 / 100, 164 / 50) = 3.04. The lower bound of 1 avoids dividing by zero when the map
    // has no extent.
    const float scale = std::min((MapPreview::WIDTH - 2 * margin) / std::max(maxX - minX, 1.0f),
                                 (MapPreview::HEIGHT - 2 * margin) / std::max(maxZ - minZ, 1.0f));
    const float left = (MapPreview::WIDTH - (maxX - minX) * scale) / 2;
    const float top = (MapPreview::HEIGHT - (maxZ - minZ) * scale) / 2;
    const auto px = [&](float x) { return left + (x - minX) * scale; };
    // Measured down from maxZ, which is why FillRect below takes maxZ before minZ.
    const auto py = [&](float z) { return top + (maxZ - z) * scale; };
    // Largest area first, so that small marks end up on top of the ground; equal areas keep the
    // order of the scene walk.
    std::stable_sort(shapes.begin(), shapes.end(), [](const Footprint& a, const Footprint& b) {
        return (a.maxX - a.minX) * (a.maxZ - a.minZ) > (b.maxX - b.minX) * (b.maxZ - b.minZ);
    });
    for (const Footprint& s : shapes) {
        if (s.round) {
            // The radius never drops below 2.5 pixels, so marks stay visible on large maps: a
            // spawn point 1.8 units wide at scale 2 would otherwise get 1.8.
            sprite.FillCircle(px((s.minX + s.maxX) / 2), py((s.minZ + s.maxZ) / 2),
                              std::max(2.5f, (s.maxX - s.minX) * scale / 2), s.colour);
        } else {
            sprite.FillRect(px(s.minX), py(s.maxZ), px(s.maxX), py(s.minZ), s.colour);
        }
    }
}

}  // namespace

// The file is read here and not in the paint callback, so a read error reaches the caller.
std::shared_ptr<const engine::Sprite> MapPreview::Draw(std::string_view scenePath) {
    return Draw("preview:" + std::string(scenePath), engine::ContentFolder::Read(scenePath));
}

// Root objects start with an empty group, so they are not taken for spawn points.
std::shared_ptr<engine::Sprite> MapPreview::Draw(std::string id, const engine::Json& scene) {
    std::vector<Footprint> shapes;
    for (const engine::Json& object : scene.value("objects", engine::Json::array()))
        Collect(object, engine::Vector3(0.0f), "", shapes);
    // The picture is painted when the menu first shows it, not when the menu loads.
    return std::make_shared<engine::Sprite>(
        std::move(id), WIDTH, HEIGHT,
        [shapes = std::move(shapes)](engine::Sprite& sprite) mutable { Paint(sprite, shapes); });
}
