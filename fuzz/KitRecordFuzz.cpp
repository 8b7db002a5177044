// The kit's stored record.

#include "fuzz/RecordRoundTrip.h"
#include "kit/PlayerData.h"

// Feeds each input to the shared round-trip check for Tessivar::PlayerData.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RecordRoundTrip<Tessivar::PlayerData>(data, size);
}
