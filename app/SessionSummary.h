#pragma once

#include <cstdint>
#include <span>

#include "engine/core/EngineModule.h"
#include "engine/core/Json.h"
#include "framework/GameStateID.h"

// What a session of the game came to, the same way whichever way it was played (window,
// headless, replayed): every match's result with its scores, the player's figures, the
// analytics events it sent (their texts) and the stored record after it; and for the whole
// session the frames played, every event text and the stored records at the end. It looks at
// the game at the start of each frame, so it sees what the frame before left behind.
class SessionSummary final : public engine::EngineModule {
public:
    SessionSummary();

    void BeginFrame() override;
    // The summary of the session up to now; it takes a last look first.
    engine::Json Finish();

    // The stored records the game keeps, by key (null for a key that holds nothing).
    static engine::Json StoredRecords();
    // Their keys: the player's data and the kit's record.
    static std::span<const char* const> StoredKeys();

private:
    void Observe();
    engine::Json MatchSummary(Veltrum::GameStateID result);
    engine::Json NewEvents();

    int64_t _frames = 0;
    int64_t _lastEventId = 0;
    Veltrum::GameStateID _state = Veltrum::GameStateID::Menu;
    int _deaths = 0;
    int _matchNumber = -1;
    engine::Json _matches = engine::Json::array();
    engine::Json _matchEvents = engine::Json::array();
    engine::Json _events = engine::Json::array();
};
