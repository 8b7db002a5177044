#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/core/CanonicalJson.h"
#include "engine/core/Engine.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> FilesUnder(const fs::path& content, const char* folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
        if (entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), content).generic_string());
    }
    return files;
}

// A copy of the game's content, so that saving never touches the repository.
class ContentLayout : public ::testing::Test {
protected:
    ContentLayout() : content(fs::temp_directory_path() / ("content-layout-" + std::to_string(::getpid()))) {
        fs::copy(fs::path(PROJECT_SOURCE) / "content", content, fs::copy_options::recursive);
    }
    ~ContentLayout() override { fs::remove_all(content); }

    std::string Original(const std::string& path) const {
        return ReadBytes(fs::path(PROJECT_SOURCE) / "content" / path);
    }

    fs::path content;
};

// Every scene runs, is saved through the inspector's save without edits, and gives the same bytes.
TEST_F(ContentLayout, EverySceneRoundTripsThroughTheInspectorsSave) {
    for (const std::string& path : FilesUnder(content, "scenes")) {
        HeadlessGame::Options options;
        options.ContentDir = content;
        HeadlessGame game(options);
        engine::SceneManager& scenes = *game.GetEngine().GetModule<engine::SceneManager>();
        game.LoadScene(path);
        // One frame: a scene that asks for another at its start (the boot scene) is still the one loaded.
        game.Step(1);
        EXPECT_EQ(scenes.Loader().ErrorCount(), 0) << path << " has content faults";
        engine::SceneDocument* document = scenes.Document();
        ASSERT_NE(document, nullptr) << path;
        EXPECT_EQ(document->Path(), path);
        EXPECT_EQ(document->Save(), engine::SceneDocument::SaveOutcome::Saved) << path;
        EXPECT_EQ(ReadBytes(content / path), Original(path)) << path << " changed on saving";
    }
}

// Every template loads without a fault and, written back through the same writer, is unchanged.
TEST_F(ContentLayout, EveryTemplateRoundTripsByteForByte) {
    HeadlessGame::Options options;
    options.ContentDir = content;
    HeadlessGame game(options);
    engine::ContentLoader& loader = game.GetEngine().GetModule<engine::SceneManager>()->Loader();
    for (const std::string& path : FilesUnder(content, "templates")) {
        const int errors = loader.ErrorCount();
        loader.LoadTemplate(path);
        EXPECT_EQ(loader.ErrorCount(), errors) << path << " has content faults";
        engine::ContentFolder::Write(path, engine::ContentFolder::Read(path));
        EXPECT_EQ(ReadBytes(content / path), Original(path)) << path << " changed on saving";
    }
}

}  // namespace
