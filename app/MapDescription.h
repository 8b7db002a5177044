#pragma once

#include <string>

#include "engine/core/Json.h"

// Turns a compact map description (content/maps/*.json) into the scene file the game loads.
// The description lists the air (sky, fog, ambient, shadows), the sun, the ground and the
// boundary, and pieces: boxes, ramps and stairs of any material, lamps, props (barrels, gas tanks,
// targets), the two sides' spawn points, the patrol points and the spawn-shield volumes. The
// scene gets the level's geometry, a kill plane below it and its points; every other object of
// the scene being replaced (match, spawners, player, HUD, cameras) is carried over as it stands,
// with each bot spawner pointed at the new spawn and patrol points.
class MapDescription {
public:
    // Throws engine::ContentError naming the member on a malformed description.
    explicit MapDescription(engine::Json description);

    // The scene file: the generated objects, then those carried over from `previous` (a scene
    // file, or null for none).
    engine::Json BuildScene(const engine::Json& previous) const;
    // Where the scene is written, content-relative ("scenes/map1.json").
    std::string ScenePath() const;

private:
    engine::Json Pieces() const;
    engine::Json Points(const char* member, const char* group, int firstId) const;
    engine::Json Boundary() const;
    static bool Generated(const engine::Json& object);
    static void PointSpawners(engine::Json& object, const engine::Json& commandos, const engine::Json& enemy,
                              const engine::Json& patrol);

    engine::Json _map;
};
