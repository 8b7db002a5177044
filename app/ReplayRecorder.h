#pragma once

#include <filesystem>
#include <memory>

#include "app/ReplayFile.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Json.h"
#include "engine/input/InputEvent.h"

namespace engine {
class Engine;
class InputSystem;
class LocalAdvertService;
}  // namespace engine

// Records the session of the engine it is added to: each frame's time step, every input event
// the current input system's source makes (so every device that feeds it is recorded), the
// screen size when it changes, and every advert outcome. Add it before the first frame.
class ReplayRecorder final : public engine::EngineModule, public engine::InputJournal {
public:
    // Throws ReplayError when the file cannot be written.
    static ReplayRecorder& Install(engine::Engine& engine, const std::filesystem::path& file,
                                   const ReplayHeader& header);
    ReplayRecorder(engine::Engine& engine, const std::filesystem::path& file, const ReplayHeader& header);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void BeginFrame() override;
    void PollInput() override;
    void Noted(const engine::InputEvent& event) override;

    // Ends the file with the session's summary; nothing is recorded afterwards.
    void Finish(const engine::Json& summary);
    int64_t Frames() const { return _writer ? _writer->Frames() : _frames; }

private:
    std::unique_ptr<ReplayWriter> _writer;
    engine::InputSystem* _input = nullptr;
    engine::LocalAdvertService* _adverts = nullptr;
    int _width = 0;
    int _height = 0;
    int64_t _frames = 0;
};
