#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ContentTypes.h"
#include "engine/core/CanonicalJson.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ProjectLoader.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every scene and template of the game's content loads without a fault and, written back
// unedited, gives the same bytes as the file it came from.
TEST(ContentLayout, EverySceneAndTemplateRoundTripsByteForByte) {
    const fs::path content = fs::path(PROJECT_SOURCE) / "content";
    engine::ContentFolder::Set(content);
    RegisterContentTypes(engine::Registry::Instance());
    engine::Engine engine;
    engine::ProjectLoader::Load(engine);
    engine::ContentLoader loader(engine);
    const fs::path saved = fs::temp_directory_path() / "content-layout-test.json";
    int checked = 0;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string path = fs::relative(entry.path(), content).generic_string();
            const engine::Json file = engine::ContentFolder::Read(path);
            const int errors = loader.ErrorCount();
            if (std::string(folder) == "scenes") {
                for (engine::GameObject* root : loader.BuildScene(path, file))
                    engine::Object::DestroyImmediate(root);
            } else {
                loader.LoadTemplate(path);
            }
            EXPECT_EQ(loader.ErrorCount(), errors) << path << " has content faults";
            engine::ContentFolder::WriteText(saved, engine::CanonicalJson::Write(file));
            EXPECT_EQ(ReadBytes(saved), ReadBytes(entry.path())) << path << " changed on saving";
            ++checked;
        }
    }
    fs::remove(saved);
    EXPECT_GT(checked, 0);
}

}  // namespace
