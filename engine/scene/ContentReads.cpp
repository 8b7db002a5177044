#include "engine/scene/ContentReads.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace engine {

namespace {
// Recorders alive now; the engine loads content on its main thread only.
std::vector<ContentReads::Recorder*>& Active() {
    static std::vector<ContentReads::Recorder*> recorders;
    return recorders;
}
}  // namespace

ContentReads::Recorder::Recorder(std::function<void(const std::string&)> onNew) : _onNew(std::move(onNew)) {
    Active().push_back(this);
}

ContentReads::Recorder::~Recorder() {
    auto& active = Active();
    active.erase(std::remove(active.begin(), active.end(), this), active.end());
}

void ContentReads::Note(std::string_view path) {
    if (Active().empty()) return;
    const std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
    // A copy: a recorder's callback may read content, and so start or end recorders.
    const std::vector<Recorder*> recorders = Active();
    for (Recorder* recorder : recorders) {
        if (recorder->_paths.insert(normal).second && recorder->_onNew) recorder->_onNew(normal);
    }
}

void ContentReads::Note(const std::set<std::string>& paths) {
    for (const std::string& path : paths) Note(path);
}

}  // namespace engine
