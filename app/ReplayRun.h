#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

struct ReplayRunOptions {
    std::filesystem::path File;
    std::filesystem::path ContentDir = "content";
    // Where the replayed game keeps its stored data; empty: a fresh temporary folder.
    std::filesystem::path DataDir;
};

// Plays a recorded session headless from its recorded start and prints its summary (one JSON
// line) to `out`. Returns why it differs from the recording, or nothing when it is the same.
// Throws ReplayError for a file that cannot be replayed here.
std::optional<std::string> RunReplay(const ReplayRunOptions& options, std::ostream& out);

// A data folder for one replay, made empty at the start and removed at the end; or the given
// folder, left as the replay leaves it.
class ReplayDataFolder {
public:
    explicit ReplayDataFolder(const std::filesystem::path& given);
    ~ReplayDataFolder();
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    bool _temporary = false;
};
