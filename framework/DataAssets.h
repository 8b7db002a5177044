#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/RecordType.h"
#include "framework/DataAsset.h"

namespace Veltrum {

// Configuration records kept as resources and referred to by asset id: "data:Balance" reads
// resources/Balance.json, whose "type" member names the registered record kind.
class DataAssets {
public:
    // `T` must also be registered as a record, with its fields.
    template <class T>
    static void Register(std::string typeName) {
        Add(
            std::move(typeName), engine::RecordType::Of<T>(),
            [](void*& self) -> std::shared_ptr<DataAsset> {
                auto record = std::make_shared<T>();
                self = record.get();
                return record;
            },
            [](DataAsset& asset) -> void* { return dynamic_cast<T*>(&asset); });
    }

    // Makes the "data:" prefix known to the asset registry. A record whose file changes while
    // content is watched is rewritten in place: every part holding it reads the new values.
    static void RegisterGenerator();
    // Throws ContentError naming the file when the resource cannot be read as its kind.
    static std::shared_ptr<const DataAsset> Load(std::string_view name);

    // Members that replace the file's in every record of the kind read from now on, for tuning
    // runs ({"MatchTime": 60}). Throws ContentError naming the kind or the first member that the
    // kind does not have or cannot take; the overrides in place are then left as they were.
    static void SetOverrides(const std::string& typeName, const engine::Json& members);
    static void ClearOverrides();

private:
    using Make = std::shared_ptr<DataAsset> (*)(void*& self);
    // The record of the kind inside an asset, or null when the asset is of another kind.
    using Record = void* (*)(DataAsset& asset);
    static void Add(std::string typeName, const engine::RecordType& type, Make make, Record record);
    static std::function<void()> PrepareUpdate(const engine::Asset& live, std::string_view name);
};

}  // namespace Veltrum
