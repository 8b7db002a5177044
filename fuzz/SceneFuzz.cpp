// Scene and template files: a file with "objects" is read as a scene, anything else as one
// template entry. Every object made is destroyed again before the next input.

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/scene/ContentLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpOnce();
    engine::Json file;
    try {
        file = engine::JsonText::Parse(fuzz::Text(data, size));
    } catch (const engine::ContentError&) {
        return 0;
    }
    if (!file.is_object() || !file.contains("objects"))
        file = engine::Json{{"objects", engine::Json::array({file})}};
    engine::Engine engine;
    engine::ContentLoader loader(engine);
    for (engine::GameObject* root : loader.BuildScene("scenes/fuzz.json", file))
        engine::Object::DestroyImmediate(root);
    return 0;
}
