/*
 * Keeps one storage object for all records in a function-local static. It is created on first use
 * and dropped by Reset, after which the next call creates a new one, so a reference from Storage
 * must not be held across Reset.
 */
#include "framework/SaveExtension.h"

#include <memory>

#include "engine/core/Log.h"

namespace Veltrum {

namespace {
std::unique_ptr<engine::KeyValueStorage>& Store() {
    static std::unique_ptr<engine::KeyValueStorage> store;
    return store;
}
}  // namespace

engine::KeyValueStorage& SaveExtension::Storage() {
    if (!Store()) Store() = std::make_unique<engine::KeyValueStorage>();
    return *Store();
}

void SaveExtension::Reset() {
    Store().reset();
}

std::string SaveExtension::Describe(std::string_view key) {
    return "the stored record \"" + std::string(key) + "\"";
}

bool SaveExtension::Put(std::string_view key, const std::string& text) {
    // Storage() is called inside the try, so a failure to open the store also ends as false, like
    // a failed write.
    try {
        Storage().SetText(key, text);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("cannot save: ") + error.what() + "; the next save tries again");
        return false;
    }
}

}  // namespace Veltrum
