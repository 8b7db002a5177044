#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/platform/LocalAdvertService.h"

// A recorded session: what the game started from and every frame's time step and input, so the
// same build on the same content plays the same session again.
//
// The file is little-endian: "SKREPLAY", the format version (u32), the header, then records that
// each begin with a tag byte: 'F' a frame (its time step, f32), 'I' an input event of the frame,
// 'S' the screen size from this frame on, 'A' an advert outcome, and last 'E' the end: the
// session's summary as JSON text and a check sum of every byte before the 'E'.
struct StoredValue {
    std::string Key;
    // Nothing when the key held nothing.
    std::optional<std::string> Text;
    bool operator==(const StoredValue&) const = default;
};

struct ReplayHeader {
    uint64_t Seed = 1;
    std::string BuildVersion;
    std::string ContentHash;
    // Adverts closed themselves (headless) rather than waiting for the player.
    bool AutoCloseAdverts = true;
    // The window ran in touch mode.
    bool Touch = false;
    // Balance overrides in --set form.
    std::vector<std::string> Balance;
    std::vector<StoredValue> Records;
    bool operator==(const ReplayHeader&) const = default;
};

struct ReplayFrame {
    float DeltaTime = 0.0f;
    std::vector<engine::InputEvent> Events;
    // The screen's size from this frame on, when it changed.
    std::optional<std::pair<int, int>> ScreenSize;
    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    ReplayHeader Header;
    std::vector<ReplayFrame> Frames;
    std::vector<engine::AdvertOutcome> Adverts;
    std::string Summary;
};

// A replay file that cannot be used; the message names the file and what is wrong.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr uint32_t REPLAY_FORMAT_VERSION = 1;

// Reads a whole replay. Throws ReplayError naming `name` for a file that is not a replay, of
// another format version, truncated or damaged.
Replay ParseReplay(std::span<const uint8_t> bytes, const std::string& name);
Replay ReadReplay(const std::filesystem::path& file);
// Writes a whole replay (each advert outcome after the frame it names).
void WriteReplay(const Replay& replay, const std::filesystem::path& file);

// Writes a replay as the session goes: the header at once, then frames, events and outcomes as
// they come, and the end with Finish. Throws ReplayError naming the file when it cannot be written.
class ReplayWriter {
public:
    ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header);

    void Frame(float deltaTime);
    void Event(const engine::InputEvent& event);
    void ScreenSize(int width, int height);
    void Advert(const engine::AdvertOutcome& outcome);
    void Finish(const std::string& summary);

    int64_t Frames() const { return _frames; }
    const std::filesystem::path& File() const { return _file; }

private:
    void Put(const void* data, size_t size);
    void PutU8(uint8_t value) { Put(&value, 1); }
    void PutU16(uint16_t value);
    void PutU32(uint32_t value);
    void PutU64(uint64_t value);
    void PutF32(float value);
    void PutText(const std::string& text);
    void Check();

    std::filesystem::path _file;
    std::ofstream _out;
    uint64_t _sum;
    int64_t _frames = 0;
};
