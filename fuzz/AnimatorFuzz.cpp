// Animator controller files, with their clips resolved through the game's asset generators.

#include "engine/animation/AnimatorController.h"
#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"
#include "engine/scene/Assets.h"
#include "fuzz/FuzzSupport.h"

// Parses the input as JSON and then as an animator controller, loading each clip the controller
// names by its id. A ContentError is the accepted answer to bad input; another exception type
// escapes and stops the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpOnce();
    try {
        const engine::Json json = engine::JsonText::Parse(fuzz::Text(data, size));
        engine::AnimatorController::Parse("animator:fuzz.json", json, [](std::string_view id) {
            return engine::Assets::Instance().Load(id);
        });
    } catch (const engine::ContentError&) {
    }
    return 0;
}
