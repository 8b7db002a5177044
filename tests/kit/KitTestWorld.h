#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/ContentFolder.h"
#include "kit/KitRegistration.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace Tessivar::testing {

// A UI test world with the kit's types, reading the project's content folder.
class KitTestWorld : public engine::UiTestWorld {
public:
    KitTestWorld() { RegisterKitComponents(engine::Registry::Instance()); }

    // Warning and error lines, in the order they were logged.
    std::vector<std::string> Problems() {
        std::vector<std::string> lines;
        for (const auto& entry : world.Logs().Entries()) {
            if (entry.Level != engine::LogLevel::Info) lines.push_back(entry.Message);
        }
        return lines;
    }

    std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        for (const auto& entry : world.Logs().Entries()) {
            if (entry.Level == engine::LogLevel::Error) lines.push_back(entry.Message);
        }
        return lines;
    }
};

// Points the content folder at a scratch folder holding only the given kit Settings text (none
// when empty) for its lifetime.
class ScratchSettings {
public:
    ScratchSettings(const std::filesystem::path& folder, const std::string& settings)
        : _previous(engine::ContentFolder::Path()) {
        std::filesystem::create_directories(folder / "resources");
        if (!settings.empty()) std::ofstream(folder / "resources" / "Settings.json") << settings;
        engine::ContentFolder::Set(folder);
    }
    ~ScratchSettings() { engine::ContentFolder::Set(_previous); }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

private:
    std::filesystem::path _previous;
};

}  // namespace Tessivar::testing
