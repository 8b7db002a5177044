#pragma once

#include <string>
#include <string_view>

#include "engine/platform/KeyValueStorage.h"
#include "engine/platform/RecordSerializer.h"

namespace Veltrum {

// Stores records as compact JSON text in the key-value storage.
class SaveExtension {
public:
    template <class T>
    static void Save(const T& value, std::string_view key) {
        Storage().SetText(key, engine::RecordSerializer::Write(value));
    }

    // The stored record, or `defaultValue` when the key holds nothing. Throws ContentError when
    // the stored text is not such a record.
    template <class T>
    static T Load(std::string_view key, T defaultValue) {
        engine::KeyValueStorage& storage = Storage();
        if (!storage.HasKey(key)) return defaultValue;
        return engine::RecordSerializer::Read<T>(storage.GetText(key));
    }

    // The store in the data folder, opened on first use; Reset closes it (tests, --data-dir).
    static engine::KeyValueStorage& Storage();
    static void Reset();
};

}  // namespace Veltrum
