// Replay files: any bytes are either a replay or one ReplayError naming what is wrong; and a
// replay that reads is written back to a file that reads as the same replay.

#include <unistd.h>

#include <filesystem>
#include <span>

#include "app/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Replay replay;
    try {
        replay = ParseReplay(std::span<const uint8_t>(data, size), "fuzz.replay");
    } catch (const ReplayError&) {
        return 0;
    }
    // Where outcomes lie among the frames is not kept, so the bytes may differ; the replay may not.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz-replay-" + std::to_string(::getpid()));
    WriteReplay(replay, file);
    const Replay again = ReadReplay(file);
    std::filesystem::remove(file);
    if (!(again.Header == replay.Header) || again.Frames != replay.Frames ||
        again.Adverts != replay.Adverts || again.Summary != replay.Summary)
        __builtin_trap();
    return 0;
}
