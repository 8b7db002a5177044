#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "engine/core/Json.h"

// What a recording starts from: the seed, this build and content, how adverts close, the input
// mode, the balance overrides and the stored records in the data folder's store now.
ReplayHeader RecordingHeader(uint64_t seed, const std::filesystem::path& content, bool autoCloseAdverts,
                             bool touch, const std::vector<std::string>& balance);

// Throws ReplayError with one line naming the file and what differs when the replay was made by
// another build or with other content.
void CheckReplayFits(const Replay& replay, const std::filesystem::path& file,
                     const std::filesystem::path& content);

// Puts the recorded stored records into the data folder's store (keys that held nothing are
// cleared).
void RestoreStoredRecords(const ReplayHeader& header);

// The input mode chosen once for the run, after the boot frame: the stored value is flipped by
// the match system when the first match begins, so touch mode stores false.
void ApplyInputMode(bool touch);

// Why the replayed session's summary is not the recorded one (the first place they part), or
// nothing when they are the same.
std::optional<std::string> CompareWithRecording(const Replay& replay, const engine::Json& summary);
