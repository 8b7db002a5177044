#pragma once

#include <cstdlib>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/platform/RecordSerializer.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

// A stored record of type T read from the input. Whatever is read must write back as a record
// that reads back the same: a stored record never drifts from one start to the next.
template <class T>
int RecordRoundTrip(const uint8_t* data, size_t size) {
    SetUpOnce();
    T record;
    try {
        record = engine::RecordSerializer::Read<T>(Text(data, size));
    } catch (const engine::ContentError&) {
        return 0;
    }
    const std::string written = engine::RecordSerializer::Write(record);
    if (engine::RecordSerializer::Write(engine::RecordSerializer::Read<T>(written)) != written) std::abort();
    return 0;
}

}  // namespace fuzz
