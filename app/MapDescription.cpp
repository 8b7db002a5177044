/*
 * Turns a map's JSON description into a scene: sun, air, level geometry, props, point groups,
 * shields and a kill plane, followed by whatever is kept from a previous scene. The constructor
 * checks that the required members are present, and BuildScene validates their contents as it
 * reads them, throwing ContentError with the position of a faulty entry. Points are given fixed id
 * ranges, and the kept spawners have their references rewritten to those ids. Lengths are in
 * metres and angles in degrees.
 */
#include "app/MapDescription.h"

#include <cmath>
#include <set>

#include "engine/core/ContentError.h"

namespace {

using engine::ContentError;
using engine::Json;

// Ids of generated points, apart from anything a hand-made object uses.
constexpr int PATROL_IDS = 5000;
// Points adds a point's index to the base of its range, so patrol ids run 5000, 5001 and so on. A
// list has to stay within 100 points to keep clear of the next base.
constexpr int COMMANDOS_IDS = 5100;
constexpr int ENEMY_IDS = 5200;
// Depth of the kill plane's centre below y = 0. The volume is 2 high, so its top is at -11.
constexpr float KILL_DEPTH = 12.0f;

// The root objects this tool writes; a scene's roots of these names are replaced.
const std::set<std::string>& GeneratedNames() {
    // These must match the root names BuildScene writes. A root such as KillPlane has a component
    // outside GeometryTypes, so without its name here each rebuild would carry the old one over
    // beside the new one.
    static const std::set<std::string> names = {"Sun",
                                                "Air",
                                                "Level",
                                                "Props",
                                                "PatrolPoints",
                                                "CommandosSpawnPoints",
                                                "EnemySpawnPoints",
                                                "SpawnShields",
                                                "KillPlane"};
    return names;
}

const std::set<std::string>& PropTemplates() {
    // Used in two directions: Prop accepts only kinds whose template is listed, and Generated
    // drops previous root instances of the same templates. A listed template placed at the root by
    // hand is therefore dropped on a rebuild too.
    static const std::set<std::string> props = {"templates/barrel.json", "templates/gas_tank.json",
                                                "templates/target.json"};
    return props;
}

// Components of plain level geometry, which a regenerated map replaces.
const std::set<std::string>& GeometryTypes() {
    // One component outside this list is enough to keep an unlisted root. Light and Environment
    // count as geometry, so a root holding only those goes as well.
    static const std::set<std::string> types = {"MeshRenderer",   "BoxCollider",     "MeshCollider",
                                                "SphereCollider", "CapsuleCollider", "Light",
                                                "Environment"};
    return types;
}

// Returns a reference into the object passed in, so that object must outlive the result. The
// presence test has to come first, because a lookup on a const object cannot create the missing
// member.
const Json& Member(const Json& object, const char* name, const std::string& where) {
    if (!object.is_object() || !object.contains(name))
        throw ContentError(where + ": \"" + name + "\" is missing");
    return object[name];
}

// The count must match exactly: [1, 2] fails where three are expected, and so does [1, 2, "3"].
// Callers can then index the result up to count without further tests.
std::vector<float> Numbers(const Json& value, size_t count, const std::string& where) {
    if (!value.is_array() || value.size() != count)
        throw ContentError(where + ": expected " + std::to_string(count) + " numbers, got " + value.dump());
    std::vector<float> numbers;
    for (const Json& n : value) {
        if (!n.is_number()) throw ContentError(where + ": expected numbers, got " + value.dump());
        numbers.push_back(n.get<float>());
    }
    return numbers;
}

// Collider and mesh are a cube centred on the position and stretched by the scale, so the scale is
// the size of the solid. A null rotation leaves the member out of the transform.
Json Solid(const std::string& name, const Json& position, const Json& rotation, const Json& scale,
           const std::string& material) {
    Json transform = {{"position", position}, {"scale", scale}};
    if (!rotation.is_null()) transform["rotation"] = rotation;
    return {{"name", name},
            {"transform", transform},
            {"components",
             Json::array(
                 {{{"type", "BoxCollider"}},
                  {{"type", "MeshRenderer"}, {"Mesh", "mesh:cube"}, {"Material", "material:" + material}}})}};
}

// Takes the bare material name; Solid puts the "material:" prefix in front.
std::string MaterialOf(const Json& piece, const char* fallback) {
    return piece.contains("material") ? piece["material"].get<std::string>() : fallback;
}

// A box: [x, y, z, width, height, depth] with its base at y, turned by "yaw" degrees.
Json Box(const Json& piece, int index) {
    const std::string where = "pieces[" + std::to_string(index) + "]";
    const auto b = Numbers(piece["box"], 6, where + ".box");
    const float yaw = piece.value("yaw", 0.0f);
    // The description gives the base but Solid wants the centre, hence the added half height: [2,
    // 0, 5, 4, 3, 1] becomes position (2, 1.5, 5) with scale (4, 3, 1). A zero yaw is passed as
    // null, so no rotation is written.
    return Solid(piece.value("name", "Box" + std::to_string(index)), {b[0], b[1] + b[4] * 0.5f, b[2]},
                 yaw != 0.0f ? Json{0, yaw, 0} : Json(), {b[3], b[4], b[5]}, MaterialOf(piece, "concrete"));
}

// From its foot [x, z] to its head [x, z], rising from "base" to "top": a sloped slab for a ramp,
// steps of at most 0.3 m for stairs.
Json Slope(const Json& piece, int index, bool stairs) {
    const std::string where = "pieces[" + std::to_string(index) + "]";
    const auto s = Numbers(piece[stairs ? "stairs" : "ramp"], 4, where);
    const float base = piece.value("base", 0.0f);
    const float top = piece.value("top", 3.0f);
    const float width = piece.value("width", 3.0f);
    const float dx = s[2] - s[0];
    const float dz = s[3] - s[1];
    const float run = std::hypot(dx, dz);
    // A zero run would divide by zero in the step placement below, and a rise of zero or less
    // would leave no steps to build.
    if (run <= 0.0f || top <= base) throw ContentError(where + ": a slope needs a run and a rise");
    // The x difference comes first because yaw turns from +z towards +x: a foot at [0, 0] and a
    // head at [4, 0] give 90 degrees. The solid's depth axis then lies along the slope.
    const float yaw = std::atan2(dx, dz) * 57.2957795f;
    const std::string material = MaterialOf(piece, "concrete");
    const std::string name =
        piece.value("name", std::string(stairs ? "Stairs" : "Ramp") + std::to_string(index));
    Json group = {{"name", name}, {"children", Json::array()}};
    if (!stairs) {
        // With a run of 4, base 0 and top 3, the slab is 5 long, pitched by about -36.87 degrees
        // and centred at 1.5 - 0.15 * 4 / 5 = 1.38. The half thickness is tilted with the slab, so
        // only its run / length share counts as height.
        const float rise = top - base;
        const float length = std::hypot(run, rise);
        const float pitch = -std::atan2(rise, run) * 57.2957795f;
        const float thickness = 0.3f;
        // The slab's top face runs from foot to head; its centre sits half a thickness below.
        const float cy = base + rise * 0.5f - thickness * 0.5f * run / length;
        group["children"].push_back(Solid("Slab", {(s[0] + s[2]) * 0.5f, cy, (s[1] + s[3]) * 0.5f},
                                          {pitch, yaw, 0}, {width, thickness, length}, material));
        return group;
    }
    // Rounding up keeps each step at or below 0.3: a rise of 1 gives 3.33, so 4 steps of 0.25. A
    // positive rise gives at least one step.
    const int steps = static_cast<int>(std::ceil((top - base) / 0.3f));
    const float stepRun = run / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        // Each step is a solid column from the base up to its own tread, which leaves no gap
        // underneath. Four steps over a rise of 1 are 0.25, 0.5, 0.75 and 1 high; the i + 1 makes
        // the last one reach the top.
        const float height = (top - base) * static_cast<float>(i + 1) / static_cast<float>(steps);
        // Distance from the foot to the middle of this step. With a run of 2 and 4 steps the
        // middles are at 0.25, 0.75, 1.25 and 1.75, and dx / run and dz / run turn that distance
        // into x and z.
        const float along = (static_cast<float>(i) + 0.5f) * stepRun;
        group["children"].push_back(
            Solid("Step" + std::to_string(i),
                  {s[0] + dx / run * along, base + height * 0.5f, s[1] + dz / run * along}, {0, yaw, 0},
                  {width, height, stepRun}, material));
    }
    return group;
}

// A lamp is a bare point light without mesh or collider, so a visible fixture needs a piece of its
// own.
Json Lamp(const Json& piece, int index) {
    const auto at = Numbers(piece["lamp"], 3, "pieces[" + std::to_string(index) + "].lamp");
    return {{"name", "Lamp" + std::to_string(index)},
            {"transform", {{"position", {at[0], at[1], at[2]}}}},
            {"components", Json::array({{{"type", "Light"},
                                         {"Type", "Point"},
                                         {"Colour", piece.value("colour", "#ffc070")},
                                         {"Intensity", piece.value("intensity", 1.2f)},
                                         {"Range", piece.value("range", 9.0f)}}})}};
}

Json Prop(const Json& piece, int index) {
    const std::string kind = piece["prop"].get<std::string>();
    const std::string path = "templates/" + kind + ".json";
    // The kind becomes part of a template path, so it is checked against the list before the path
    // is written into the scene.
    if (!PropTemplates().count(path))
        throw ContentError("pieces[" + std::to_string(index) + "].prop: unknown prop '" + kind + "'");
    const auto at = Numbers(Member(piece, "at", "pieces[" + std::to_string(index) + "]"), 3,
                            "pieces[" + std::to_string(index) + "].at");
    return {
        {"instance", path},
        {"name", piece.value("name", kind + std::to_string(index))},
        {"transform", {{"position", {at[0], at[1], at[2]}}, {"rotation", {0, piece.value("yaw", 0.0f), 0}}}}};
}

// Expects a group made by Points, whose children all carry an id. An empty group gives an empty
// list.
Json Refs(const Json& group) {
    Json refs = Json::array();
    for (const Json& point : group["children"]) refs.push_back({{"ref", point["id"]}});
    return refs;
}

}  // namespace

// Only presence is checked here, which lets the other methods index these members directly. Wrong
// types or counts surface later, when the scene is built; navigation, sun, air and shields are
// optional.
MapDescription::MapDescription(Json description) : _map(std::move(description)) {
    if (!_map.is_object()) throw ContentError("a map description is an object");
    for (const char* name : {"scene", "name", "bounds", "pieces", "commandos", "enemy", "patrol"})
        Member(_map, name, "map");
}

std::string MapDescription::ScenePath() const {
    const Json& scene = _map["scene"];
    if (!scene.is_string()) throw ContentError("map: \"scene\" is not a path, got " + scene.dump());
    return scene.get<std::string>();
}

// Generated roots come first and kept ones after them. The previous scene is only read; a null
// one, as for a map built for the first time, simply adds nothing.
Json MapDescription::BuildScene(const Json& previous) const {
    Json scene = {{"name", _map["name"]}, {"objects", Json::array()}};
    if (_map.contains("navigation")) scene["navigation"] = _map["navigation"];
    Json& objects = scene["objects"];
    const Json sun = _map.value("sun", Json::object());
    objects.push_back({{"name", "Sun"},
                       {"transform", {{"rotation", sun.value("rotation", Json{50, -30, 0})}}},
                       {"components", Json::array({{{"type", "Light"},
                                                    {"Type", "Directional"},
                                                    {"Colour", sun.value("colour", "#fff4e0")},
                                                    {"Intensity", sun.value("intensity", 1.0f)}}})}});
    Json air = _map.value("air", Json::object());
    // The description's air members become the component's fields unchanged. The type is set after
    // the copy, so a "type" among them cannot replace it.
    air["type"] = "Environment";
    objects.push_back({{"name", "Air"}, {"components", Json::array({air})}});
    Json level = {{"name", "Level"}, {"children", Boundary()}};
    Json props = {{"name", "Props"}, {"children", Json::array()}};
    const Json pieces = Pieces();
    // Of the piece builders only Prop writes "instance", so props go to their own group while
    // boxes, slopes and lamps join the boundary under Level.
    for (const Json& piece : pieces)
        (piece.contains("instance") ? props : level)["children"].push_back(piece);
    objects.push_back(level);
    objects.push_back(props);
    // The groups are kept in variables because PointSpawners needs their ids for the kept objects
    // further down.
    const Json patrol = Points("patrol", "PatrolPoints", PATROL_IDS);
    const Json commandos = Points("commandos", "CommandosSpawnPoints", COMMANDOS_IDS);
    const Json enemy = Points("enemy", "EnemySpawnPoints", ENEMY_IDS);
    objects.push_back(patrol);
    objects.push_back(commandos);
    objects.push_back(enemy);
    Json shields = {{"name", "SpawnShields"}, {"children", Json::array()}};
    int index = 0;
    for (const Json& volume : _map.value("shields", Json::array())) {
        // Same layout as a box, with its base at y: [0, 0, 10, 6, 3, 2] is centred at height 1.5.
        // A yaw is not accepted, since exactly six numbers are required.
        const auto v = Numbers(volume, 6, "shields[" + std::to_string(index) + "]");
        shields["children"].push_back(
            {{"name", "Shield" + std::to_string(index++)},
             {"layer", "SpawnShield"},
             {"transform", {{"position", {v[0], v[1] + v[4] * 0.5f, v[2]}}, {"scale", {v[3], v[4], v[5]}}}},
             {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}},
                                         {{"type", "SpawnShieldTrigger"}}})}});
    }
    objects.push_back(shields);
    // The added 80 extends the kill plane 40 beyond each side of the bounds, so a 60 by 40 map
    // gets one of 140 by 120 that also lies under the area outside the walls.
    const auto size = Numbers(Member(_map["bounds"], "size", "bounds"), 2, "bounds.size");
    objects.push_back(
        {{"name", "KillPlane"},
         {"transform", {{"position", {0, -KILL_DEPTH, 0}}, {"scale", {size[0] + 80, 2, size[1] + 80}}}},
         {"components",
          Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "KillPlane"}}})}});
    if (previous.is_object() && previous.contains("objects")) {
        // Each object is taken by value because PointSpawners edits it and the previous scene is
        // const.
        for (Json object : previous["objects"]) {
            if (Generated(object)) continue;
            PointSpawners(object, commandos, enemy, patrol);
            objects.push_back(object);
        }
    }
    return scene;
}

bool MapDescription::Generated(const Json& object) {
    // For an instance the template alone decides, before any name is looked at: an instance of an
    // unlisted template is kept even if it is named "Level".
    if (object.contains("instance")) return PropTemplates().count(object["instance"].get<std::string>()) > 0;
    if (GeneratedNames().count(object.value("name", ""))) return true;
    // Plain geometry and empty groups belong to the level; anything with behaviour is kept.
    for (const Json& component : object.value("components", Json::array())) {
        // A root with MeshRenderer and BotSpawner is kept whole, geometry included. A component
        // without a type reads as an empty name, which is not listed, so it also keeps its root.
        if (!GeometryTypes().count(component.value("type", ""))) return false;
    }
    return true;
}

// Replaces the old lists outright instead of merging them, since the points they referred to are
// generated anew and their number may have changed. Only components directly on the given object
// are examined.
void MapDescription::PointSpawners(Json& object, const Json& commandos, const Json& enemy,
                                   const Json& patrol) {
    if (!object.contains("components")) return;
    for (Json& component : object["components"]) {
        const std::string type = component.value("type", "");
        if (type == "BotSpawner") {
            // A spawner that does not state _isCommandos is given the enemy points.
            component["_spawnPoints"] = Refs(component.value("_isCommandos", false) ? commandos : enemy);
            component["_movementPoints"] = Refs(patrol);
        } else if (type == "PlayerRespawner") {
            // The player fights on the Commandos side and comes back where they spawn.
            component["_spawnPoints"] = Refs(commandos);
        }
    }
}

Json MapDescription::Boundary() const {
    const Json& bounds = _map["bounds"];
    const auto size = Numbers(Member(bounds, "size", "bounds"), 2, "bounds.size");
    const float height = bounds.value("wallHeight", 4.0f);
    const std::string wall = bounds.value("wall", "concrete");
    const float w = size[0];
    const float d = size[1];
    Json parts = Json::array();
    // The slab is 1 thick and centred at -0.5, so its top is exactly y = 0. The extra 2 in width
    // and depth carries it under the walls.
    parts.push_back(
        Solid("Ground", {0, -0.5f, 0}, Json(), {w + 2, 1, d + 2}, bounds.value("ground", "ground")));
    // Walls stand outside the playable area: with a depth of 40 this one is centred at z = 20.5
    // and its inner face is at 20. North and south are 2 wider than the area so that they close
    // the corners.
    parts.push_back(
        Solid("WallNorth", {0, height * 0.5f, d * 0.5f + 0.5f}, Json(), {w + 2, height, 1}, wall));
    parts.push_back(
        Solid("WallSouth", {0, height * 0.5f, -d * 0.5f - 0.5f}, Json(), {w + 2, height, 1}, wall));
    // East and west span only the depth itself and fit between the two longer walls without
    // overlapping them.
    parts.push_back(Solid("WallEast", {w * 0.5f + 0.5f, height * 0.5f, 0}, Json(), {1, height, d}, wall));
    parts.push_back(Solid("WallWest", {-w * 0.5f - 0.5f, height * 0.5f, 0}, Json(), {1, height, d}, wall));
    return parts;
}

Json MapDescription::Pieces() const {
    Json out = Json::array();
    int index = 0;
    // The first matching key wins, so a piece with both "box" and "lamp" becomes a box. The index
    // counts pieces of every kind, which makes default names and error messages point at the
    // entry's place in the list; inserting a piece shifts the default names after it.
    for (const Json& piece : _map["pieces"]) {
        if (piece.contains("box")) {
            out.push_back(Box(piece, index));
        } else if (piece.contains("ramp")) {
            out.push_back(Slope(piece, index, false));
        } else if (piece.contains("stairs")) {
            out.push_back(Slope(piece, index, true));
        } else if (piece.contains("lamp")) {
            out.push_back(Lamp(piece, index));
        } else if (piece.contains("prop")) {
            out.push_back(Prop(piece, index));
        } else {
            throw ContentError("pieces[" + std::to_string(index) +
                               "]: expected box, ramp, stairs, lamp or prop");
        }
        ++index;
    }
    return out;
}

Json MapDescription::Points(const char* member, const char* group, int firstId) const {
    Json points = {{"name", group}, {"children", Json::array()}};
    int index = 0;
    for (const Json& point : _map[member]) {
        const std::string where = std::string(member) + "[" + std::to_string(index) + "]";
        if (!point.is_array() || point.size() < 3 || point.size() > 4)
            throw ContentError(where + ": expected [x, y, z] or [x, y, z, yaw], got " + point.dump());
        // The length was settled above as 3 or 4, so passing the point's own size leaves only the
        // check that each entry is a number.
        const auto p = Numbers(point, point.size(), where);
        Json transform = {{"position", {p[0], p[1], p[2]}}};
        if (p.size() == 4) transform["rotation"] = {0, p[3], 0};
        // The third commandos point gets id 5102 and the name "Point2". Names repeat from group to
        // group, so references have to go by id.
        points["children"].push_back(
            {{"id", firstId + index}, {"name", "Point" + std::to_string(index)}, {"transform", transform}});
        ++index;
    }
    return points;
}
