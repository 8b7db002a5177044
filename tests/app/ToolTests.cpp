#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exit = -1;
    std::string output;
};

// Runs one tool from the build's bin folder with stdout and stderr together.
Outcome RunShell(const std::string& command) {
    const std::string line = "cd " PROJECT_SOURCE " && " + command + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (const size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

std::string Tool(const std::string& name) {
    return std::string(TOOL_BIN) + "/" + name;
}

// A scratch folder with a file, a content folder whose scene has a broken component, and room
// for data folders.
class Scratch {
public:
    Scratch() : root(fs::temp_directory_path() / ("tool-tests-" + std::to_string(::getpid()))) {
        fs::create_directories(root / "content" / "scenes");
        std::ofstream(root / "file") << "not a folder";
        std::ofstream(root / "content" / "project.json") << R"({"scenes": ["scenes/broken.json"]})";
        std::ofstream(root / "content" / "scenes" / "broken.json")
            << R"({"name": "Broken", "objects": [{"id": 1, "name": "Thing", "components": [{"type": "NoSuchPart"}]}]})";
    }
    ~Scratch() { fs::remove_all(root); }
    fs::path root;
};

struct Case {
    std::string tool;
    std::string arguments;
    int exit;
    std::string message;
};

// Tools are named bare, or with what comes before them on the shell line.
void Expect(const Case& c) {
    const std::string command =
        (c.tool.find('/') == std::string::npos ? Tool(c.tool) : c.tool) + " " + c.arguments;
    const Outcome outcome = RunShell(command);
    SCOPED_TRACE(command + "\n" + outcome.output);
    EXPECT_EQ(outcome.exit, c.exit);
    EXPECT_NE(outcome.output.find(c.message), std::string::npos);
}

class ToolTest : public ::testing::Test {
protected:
    Scratch scratch;
    std::string S(const char* path) const { return (scratch.root / path).string(); }
};

TEST_F(ToolTest, EveryBadInputEndsWithOneLineNamingIt) {
    const std::string arena = "scenes/arena.json --seconds 0.05";
    const Case cases[] = {
        {"match-runner", "", 2, "scene is required"},
        {"match-runner", "99 --seconds 1", 1, "match-runner: scene 99: no scene has that build index"},
        {"match-runner", "scenes/none.json", 1, "match-runner: scene scenes/none.json: no such scene file"},
        {"match-runner", "README.md", 1, "scene README.md: the file is not inside the content folder"},
        {"match-runner", "scenes/arena.json --seconds 10x", 2,
         "--seconds: '10x' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seconds 0", 2,
         "--seconds: '0' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seconds -3", 2,
         "--seconds: '-3' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seconds inf", 2,
         "--seconds: 'inf' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seconds nan", 2,
         "--seconds: 'nan' is not a finite number above zero"},
        {"match-runner", "scenes/arena.json --seed -1", 2,
         "--seed: '-1' is not a whole number of zero or more"},
        {"match-runner", "scenes/arena.json --seed 2.5", 2,
         "--seed: '2.5' is not a whole number of zero or more"},
        {"match-runner", arena + " --data-dir " + S("file"), 1,
         "data folder " + S("file") + ": is not a folder"},
        {"match-runner", arena + " --data-dir " + S("file/sub"), 1,
         "data folder " + S("file/sub") + ": cannot be created"},
        {"match-runner", arena + " --data-dir /proc", 1, "data folder /proc: is not writable"},
        {"match-runner", arena + " --content " + S("file"), 2,
         "--content " + S("file") + ": not a content folder"},
        {"match-runner", "0 --seconds 0.05 --content " + S("content"), 1,
         "match-runner: scene 0: 2 error(s) logged while loading"},
        {"scene-viewer", "scenes/none.json --screenshot " + S("x.png"), 1,
         "scene-viewer: scene scenes/none.json: no such scene file"},
        {"scene-viewer", "0 --frames 0", 2, "--frames"},
        {"scene-viewer", "0 --size 12", 2, "--size: '12' is not WIDTHxHEIGHT in pixels"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Tool("scene-viewer"),
         "scenes/render_test.json", 1, "scene-viewer: no display"},
        {"events", "--data-dir " + S("missing"), 1,
         "events: data folder " + S("missing") + ": there is no such folder"},
        {"content-check", "--content " + S("file"), 2, "not a content folder"},
        {"engine-demo", "--frames x", 2, "--frames"},
    };
    for (const Case& c : cases) Expect(c);
    EXPECT_FALSE(fs::exists(scratch.root / "missing"));
}

TEST_F(ToolTest, EveryWayOfNamingTheSceneRunsIt) {
    const std::string absolute = std::string(PROJECT_SOURCE) + "/content/scenes/arena.json";
    const Case cases[] = {
        {"match-runner", "5 --seconds 0.05 --seed 0", 0, R"("scene":"5")"},
        {"match-runner", "scenes/arena.json --seconds 0.05", 0, R"("simulatedSeconds")"},
        {"match-runner", "content/scenes/arena.json --seconds 0.05", 0, R"("simulatedSeconds")"},
        {"match-runner", absolute + " --seconds 0.05 --data-dir " + S("made/here"), 0, R"("errors":0)"},
        {"cd / && " + Tool("match-runner"), "scenes/arena.json --seconds 0.05", 0, R"("errors":0)"},
        {"match-runner", "--help", 0, "--seconds FLOAT:SECONDS=120"},
        {"scene-viewer", "--help", 0, "--content"},
        {"events", "--help", 0, "--data-dir"},
        {"content-check", "--help", 0, "--content"},
        {"engine-demo", "--help", 0, "--frames INT:INT in [1 - 1048576]=180"},
        {"SDL_VIDEODRIVER=offscreen " + Tool("scene-viewer"), "scenes/render_test.json --frames 2", 0, ""},
        {"events", "--data-dir " + S("content"), 0, ""},
    };
    for (const Case& c : cases) Expect(c);
    EXPECT_TRUE(fs::is_directory(scratch.root / "made" / "here"));
}

TEST_F(ToolTest, SoundDriversKeepTheirOwnLinesToThemselves) {
    const Outcome outcome =
        RunShell("SDL_VIDEODRIVER=offscreen " + Tool("scene-viewer") + " scenes/render_test.json --frames 2");
    EXPECT_EQ(outcome.exit, 0) << outcome.output;
    for (const char* chatter : {"ALSA lib", "ALSOFT", "AL lib"})
        EXPECT_EQ(outcome.output.find(chatter), std::string::npos) << outcome.output;
}

}  // namespace
