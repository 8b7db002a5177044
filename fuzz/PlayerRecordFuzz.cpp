// The stored player record. Whatever is read must write back as a record that reads back the
// same: a stored record never drifts from one start to the next.

#include <cstdlib>

#include "engine/core/ContentError.h"
#include "engine/platform/RecordSerializer.h"
#include "framework/PlayerData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpOnce();
    Veltrum::PlayerData record;
    try {
        record = engine::RecordSerializer::Read<Veltrum::PlayerData>(fuzz::Text(data, size));
    } catch (const engine::ContentError&) {
        return 0;
    }
    const std::string written = engine::RecordSerializer::Write(record);
    const std::string again =
        engine::RecordSerializer::Write(engine::RecordSerializer::Read<Veltrum::PlayerData>(written));
    if (again != written) std::abort();
    return 0;
}
