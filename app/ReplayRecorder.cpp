/*
 * Writes a running session to a replay file as it happens. The engine's frame and poll calls
 * supply time steps and screen sizes, the journal supplies input events, and a listener supplies
 * advert outcomes. They share _writer, which exists until Finish; afterwards each of them does
 * nothing.
 */
#include "app/ReplayRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/LocalAdvertService.h"

ReplayRecorder& ReplayRecorder::Install(engine::Engine& engine, const std::filesystem::path& file,
                                        const ReplayHeader& header) {
    auto recorder = std::make_unique<ReplayRecorder>(engine, file, header);
    ReplayRecorder& installed = *recorder;
    engine.AddModule(std::move(recorder));
    return installed;
}

ReplayRecorder::ReplayRecorder(engine::Engine& engine, const std::filesystem::path& file,
                               const ReplayHeader& header)
    : _writer(std::make_unique<ReplayWriter>(file, header)),
      _input(&engine::InputSystem::Current()),
      _adverts(engine.GetModule<engine::LocalAdvertService>()) {
    _input->SetJournal(this);
    if (_adverts) {
        _adverts->SetOutcomeListener([this](const engine::AdvertOutcome& outcome) {
            if (_writer) _writer->Advert(outcome);
        });
    }
}

ReplayRecorder::~ReplayRecorder() {
    // Modules go in the order they were added, so the input system may be gone already.
    if (engine::InputSystem::CurrentOrNull() == _input) _input->SetJournal(nullptr);
}

void ReplayRecorder::BeginFrame() {
    if (!_writer) return;
    // The frame record goes first, because the events and size that follow are read as part of it.
    _writer->Frame(engine::Time::UnscaledDeltaTime());
    // The game reads the most recent input system, so a source installed later (an autopilot
    // taking over) is the one to hear.
    engine::InputSystem* current = engine::InputSystem::CurrentOrNull();
    if (current && current != _input) {
        _input->SetJournal(nullptr);
        _input = current;
        _input->SetJournal(this);
    }
}

void ReplayRecorder::PollInput() {
    // The stored size starts at 0 x 0, so the first poll with a real size writes it even though
    // nothing changed.
    if (!_writer || (engine::Screen::Width() == _width && engine::Screen::Height() == _height)) return;
    _width = engine::Screen::Width();
    _height = engine::Screen::Height();
    _writer->ScreenSize(_width, _height);
}

void ReplayRecorder::Noted(const engine::InputEvent& event) {
    if (_writer) _writer->Event(event);
}

void ReplayRecorder::Finish(const engine::Json& summary) {
    if (!_writer) return;
    _writer->Finish(summary.dump());
    // The count is saved before the writer goes, so Frames() still answers. Dropping the writer
    // also makes a second Finish harmless. Without Finish the file has no end record and
    // ParseReplay refuses it.
    _frames = _writer->Frames();
    _writer.reset();
}
