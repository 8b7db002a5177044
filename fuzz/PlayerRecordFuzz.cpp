// The game's stored player record.

#include "framework/PlayerData.h"
#include "fuzz/RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RecordRoundTrip<Veltrum::PlayerData>(data, size);
}
