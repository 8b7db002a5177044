#pragma once

#include "engine/core/Json.h"

namespace engine {

// How a navigation mesh is cut from the level: the size of the agents it is for and the
// resolution of the voxel grid it is built on. Lengths in units, angles in degrees.
struct NavMeshBuildSettings {
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    // The highest step an agent walks up.
    float AgentClimb = 0.4f;
    // The steepest slope an agent walks on.
    float AgentSlope = 45.0f;
    // Horizontal and vertical size of one voxel; smaller is finer and slower.
    float CellSize = 0.2f;
    float CellHeight = 0.1f;

    // Reads a scene file's "navigation" object; keys are the field names, all optional. Throws
    // ContentError for unknown keys, non-numbers and values out of range.
    static NavMeshBuildSettings FromJson(const Json& json);
};

}  // namespace engine
