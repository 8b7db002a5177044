#include "framework/SaveExtension.h"

#include <memory>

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

}  // namespace Veltrum
