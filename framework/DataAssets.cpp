#include "framework/DataAssets.h"

#include <unordered_map>

#include "engine/core/ContentError.h"
#include "engine/core/ValueTraits.h"
#include "engine/scene/Assets.h"
#include "engine/scene/RecordContext.h"
#include "engine/scene/Resources.h"

namespace Veltrum {

namespace {
struct Kind {
    const engine::RecordType* type;
    std::shared_ptr<DataAsset> (*make)(void*& self);
};

std::unordered_map<std::string, Kind>& Kinds() {
    static std::unordered_map<std::string, Kind> kinds;
    return kinds;
}
}  // namespace

void DataAssets::Add(std::string typeName, const engine::RecordType& type, Make make) {
    Kinds()[std::move(typeName)] = Kind{&type, make};
}

std::shared_ptr<const DataAsset> DataAssets::Load(std::string_view name) {
    const std::string path = engine::Resources::PathOf(name);
    engine::Json file = engine::ContentFolder::Read(path);
    const auto fail = [&](const std::string& what) {
        return engine::ContentError(engine::ContentFolder::Describe(path) + ": " + what);
    };
    if (!file.is_object() || !file.contains("type") || !file["type"].is_string()) {
        throw fail("a data record needs a \"type\" naming its kind");
    }
    const auto kind = Kinds().find(file["type"].get<std::string>());
    if (kind == Kinds().end())
        throw fail("\"" + file["type"].get<std::string>() + "\" is not a kind of data record");
    file.erase("type");
    void* self = nullptr;
    std::shared_ptr<DataAsset> record = kind->second.make(self);
    engine::RecordContext context;
    try {
        engine::detail::ReadRecord(*kind->second.type, self, file, context);
    } catch (const engine::ContentError& error) {
        throw fail(error.what());
    }
    record->AssignId("data:" + std::string(name));
    return record;
}

void DataAssets::RegisterGenerator() {
    engine::Assets::Instance().RegisterGenerator(
        "data:", [](std::string_view name) -> std::shared_ptr<const engine::Asset> { return Load(name); });
}

}  // namespace Veltrum
