// Prints the stored analytics design events as JSON lines: events [--data-dir DIR]
#include <cstring>
#include <exception>
#include <iostream>

#include "engine/core/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalAnalytics.h"

int main(int argc, char** argv) {
    try {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) {
                engine::DataFolder::Set(argv[++i]);
            } else {
                std::cerr << "usage: events [--data-dir DIR]\n";
                return 2;
            }
        }
        for (const engine::AnalyticsEvent& event :
             engine::LocalAnalytics::ReadAll(engine::DataFolder::Path())) {
            const engine::Json line = {
                {"id", event.Id}, {"session", event.Session}, {"time", event.Time}, {"name", event.Name}};
            std::cout << line.dump() << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "events: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
