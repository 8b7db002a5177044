/*
 * Captures what a session starts from and holds a later replay to it. RecordingHeader reads the
 * stored records into the header, and RestoreStoredRecords writes the same records back before a
 * replay. Both go through SaveExtension::Storage(), so that store has to be the wanted data
 * folder's before either is called. CheckReplayFits refuses a replay by exception, while
 * CompareWithRecording returns a difference as text.
 */
#include "app/ReplaySession.h"

#include "app/BuildVersion.h"
#include "app/ContentHash.h"
#include "app/SessionSummary.h"
#include "framework/SaveExtension.h"
#include "player/MobileInput.h"

ReplayHeader RecordingHeader(uint64_t seed, const std::filesystem::path& content, bool autoCloseAdverts,
                             bool touch, const std::vector<std::string>& balance) {
    ReplayHeader header;
    header.Seed = seed;
    header.BuildVersion = BuildVersion();
    header.ContentHash = HashContentFolder(content);
    header.AutoCloseAdverts = autoCloseAdverts;
    header.Touch = touch;
    header.Balance = balance;
    engine::KeyValueStorage& storage = Veltrum::SaveExtension::Storage();
    // The keys are the ones SessionSummary reports, so the records restored at the start and those
    // compared at the end are the same set.
    for (const char* key : SessionSummary::StoredKeys()) {
        // A key that holds nothing is kept without text, which differs from empty text: on
        // restoring, the first deletes the key and the second writes an empty value.
        StoredValue stored{key, std::nullopt};
        if (storage.HasKey(key)) stored.Text = storage.GetText(key);
        header.Records.push_back(std::move(stored));
    }
    return header;
}

void CheckReplayFits(const Replay& replay, const std::filesystem::path& file,
                     const std::filesystem::path& content) {
    const std::string build = BuildVersion();
    if (replay.Header.BuildVersion != build) {
        throw ReplayError(file.string() + ": recorded by build " + replay.Header.BuildVersion +
                          ", this is build " + build + "; replay it with the build that recorded it");
    }
    const std::string hash = HashContentFolder(content);
    if (replay.Header.ContentHash != hash) {
        throw ReplayError(file.string() + ": recorded with other content (content hash " +
                          replay.Header.ContentHash + "; " + content.string() + " hashes to " + hash + ")");
    }
}

void RestoreStoredRecords(const ReplayHeader& header) {
    engine::KeyValueStorage& storage = Veltrum::SaveExtension::Storage();
    for (const StoredValue& value : header.Records) {
        if (value.Text) {
            storage.SetText(value.Key, *value.Text);
        } else {
            storage.Delete(value.Key);
        }
    }
}

void ApplyInputMode(bool touch) {
    if (MobileInput::Instance) MobileInput::Instance->IsMobile = !touch;
}

std::optional<std::string> CompareWithRecording(const Replay& replay, const engine::Json& summary) {
    if (!engine::Json::accept(replay.Summary)) return "the recorded summary is not JSON";
    // The diff is a JSON Patch that turns the recorded summary into the replayed one, so its first
    // path names where they part. Frames of 100 against 101 read as "first at /frames (replace)".
    const engine::Json patch = engine::Json::diff(engine::Json::parse(replay.Summary), summary);
    if (patch.empty()) return std::nullopt;
    const engine::Json& first = patch.front();
    return "the replay went otherwise than the recording, first at " + first.value("path", std::string("/")) +
           " (" + first.value("op", std::string("change")) + ")";
}
