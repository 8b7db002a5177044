#pragma once

#include <string>
#include <string_view>

#include "engine/platform/KeyValueStorage.h"
#include "engine/platform/RecordSerializer.h"

namespace Veltrum {

// Stores records as compact JSON text in the key-value storage, by the stored-record rules of
// RecordSerializer (one bad member costs only itself, with a warning naming it).
class SaveExtension {
public:
    // False, with one error line naming the key, the file and the reason, when the record could
    // not be stored; the game goes on and the next save tries again.
    template <class T>
    static bool Save(const T& value, std::string_view key) {
        return Put(key, engine::RecordSerializer::Write(value, Describe(key)));
    }

    // The stored record, or `defaultValue` when the key holds nothing. Throws ContentError when
    // the stored text is not such a record at all.
    template <class T>
    static T Load(std::string_view key, T defaultValue) {
        engine::KeyValueStorage& storage = Storage();
        if (!storage.HasKey(key)) return defaultValue;
        return engine::RecordSerializer::Read<T>(storage.GetText(key), Describe(key));
    }

    // The store in the data folder, opened on first use; Reset closes it (tests, --data-dir).
    static engine::KeyValueStorage& Storage();
    static void Reset();

private:
    static std::string Describe(std::string_view key);
    static bool Put(std::string_view key, const std::string& text);
};

}  // namespace Veltrum
