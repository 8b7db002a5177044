#pragma once

#include <string_view>

namespace engine {

class Engine;
struct ProjectSettings;

// Reads the project file: the build list of scenes, tags, named layers, physics (gravity, fixed
// step, layer pairs that do not collide) and input axes and buttons. Each problem is logged as
// one error line naming the file and the member, and that piece keeps its default.
class ProjectLoader {
public:
    // Returns the number of errors.
    static int Load(ProjectSettings& settings, std::string_view path = "project.json");
    // Into the engine's settings; the fixed step also becomes the frame loop's.
    static int Load(Engine& engine, std::string_view path = "project.json");
};

}  // namespace engine
