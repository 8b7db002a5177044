/*
 * Builds configuration records from JSON through a table of kinds, each joining a record type, a
 * factory and a cast. Load picks the kind by the file's "type", lays that kind's overrides over
 * the file's members and reads the result into a new record. PrepareUpdate also goes through Load,
 * then returns a function that copies the new values into the record in use. A kind must be added
 * before it is loaded or overridden, since unknown names throw.
 */
#include "framework/DataAssets.h"

#include <unordered_map>

#include "engine/core/ContentError.h"
#include "engine/core/ObjectRemap.h"
#include "engine/core/ValueTraits.h"
#include "engine/scene/Assets.h"
#include "engine/scene/RecordContext.h"
#include "engine/scene/Resources.h"

namespace Veltrum {

namespace {
struct Kind {
    const engine::RecordType* type;
    std::shared_ptr<DataAsset> (*make)(void*& self);
    void* (*record)(DataAsset& asset);
};

std::unordered_map<std::string, Kind>& Kinds() {
    static std::unordered_map<std::string, Kind> kinds;
    return kinds;
}

std::unordered_map<std::string, engine::Json>& Overrides() {
    static std::unordered_map<std::string, engine::Json> overrides;
    return overrides;
}
}  // namespace

// Only the address of the record type is kept, so it must outlive the table. Adding a name again
// replaces its kind.
void DataAssets::Add(std::string typeName, const engine::RecordType& type, Make make, Record record) {
    Kinds()[std::move(typeName)] = Kind{&type, make, record};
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
    // Overrides go in before the record is read, so they pass the same checks as the file: a
    // file's MatchTime of 120 with an override of 60 is read as 60.
    if (const auto overrides = Overrides().find(file["type"].get<std::string>());
        overrides != Overrides().end())
        file.update(overrides->second);
    // The member has done its work in choosing the kind and is not passed on as a field.
    file.erase("type");
    // The factory sets this to the address of the concrete record. The reader works on untyped
    // memory, and a DataAsset pointer need not hold the same address, as the class has several
    // bases.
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

void DataAssets::SetOverrides(const std::string& typeName, const engine::Json& members) {
    const auto kind = Kinds().find(typeName);
    if (kind == Kinds().end())
        throw engine::ContentError("\"" + typeName + "\" is not a kind of data record");
    if (!members.is_object())
        throw engine::ContentError(typeName + " overrides must be an object of members");
    // Read into a record of its own, so that a bad member is refused before any file is read.
    void* self = nullptr;
    const std::shared_ptr<DataAsset> trial = kind->second.make(self);
    engine::RecordContext context;
    engine::detail::ReadRecord(*kind->second.type, self, members, context);
    // Warnings count as errors here, and the first one is reported.
    if (const auto warnings = context.TakeWarnings(); !warnings.empty())
        throw engine::ContentError(typeName + "." + warnings.front());
    // Stored only after every check, so a refused call leaves the previous overrides standing.
    // Records already loaded are not touched.
    Overrides()[typeName] = members;
}

void DataAssets::ClearOverrides() {
    Overrides().clear();
}

std::function<void()> DataAssets::PrepareUpdate(const engine::Asset& live, std::string_view name) {
    // Loading comes first: if the changed file is bad, this throws while the live record still has
    // its old values.
    const std::shared_ptr<const DataAsset> fresh = Load(name);
    // The record was made non-const by its kind's factory; it is shared as const so that only a
    // whole, checked update like this one writes to it.
    auto& target = const_cast<DataAsset&>(dynamic_cast<const DataAsset&>(live));
    auto& source = const_cast<DataAsset&>(*fresh);
    for (const auto& [typeName, kind] : Kinds()) {
        void* from = kind.record(source);
        void* to = kind.record(target);
        // Both casts succeed only for a kind that fits both records; copying between different
        // kinds would misread memory.
        if (!from || !to) continue;
        // Nothing is written until the caller runs this function. Capturing fresh keeps the source
        // alive until then, while the target is a bare pointer and must still exist.
        return [type = kind.type, fresh, from, to] {
            engine::detail::CopyRecord(*type, from, to, engine::ObjectRemap{});
        };
    }
    throw engine::ContentError(engine::ContentFolder::Describe(engine::Resources::PathOf(name)) +
                               ": its \"type\" names another kind than the record in use; restart to use it");
}

void DataAssets::RegisterGenerator() {
    engine::Assets& assets = engine::Assets::Instance();
    assets.RegisterGenerator(
        "data:", [](std::string_view name) -> std::shared_ptr<const engine::Asset> { return Load(name); });
    assets.RegisterUpdater("data:", &DataAssets::PrepareUpdate);
}

}  // namespace Veltrum
