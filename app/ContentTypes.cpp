/*
 * Fills a registry with the component types that scene files can use, and teaches the shared asset
 * store to build assets from ids that carry a prefix. RegisterContentTypes passes the same
 * registry to one registration function after another, the engine's first and the game's after
 * them. It ends with the asset generators, which go to the Assets singleton and not to the
 * registry it was given.
 */
#include "app/ContentTypes.h"

#include "combat/CombatRegistration.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Registry.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/InputRegistration.h"
#include "engine/navigation/RegisterNavigationComponents.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentReads.h"
#include "engine/scene/SceneTypes.h"
#include "engine/ui/UiRegistration.h"
#include "framework/FrameworkRegistration.h"
#include "kit/KitRegistration.h"
#include "match/MapPreview.h"
#include "match/MatchRegistration.h"
#include "player/PlayerRegistration.h"
#include "services/ServicesRegistration.h"
#include "ui/GameUiRegistration.h"

namespace {

using engine::Asset;

// Pairs each id prefix with a function that produces the asset. The lambdas spell out their return
// type so that meshes, materials, sprites and the rest all convert to the same shared pointer to a
// read-only Asset.
void RegisterAssetGenerators() {
    engine::Assets& assets = engine::Assets::Instance();
    assets.RegisterGenerator("mesh:", [](std::string_view name) -> std::shared_ptr<const Asset> {
        return engine::Mesh::Primitive(name);
    });
    assets.RegisterGenerator("material:", [](std::string_view name) -> std::shared_ptr<const Asset> {
        return engine::Material::Named(name);
    });
    assets.RegisterGenerator("sprite:", [](std::string_view name) -> std::shared_ptr<const Asset> {
        return engine::Sprite::Generate(name);
    });
    assets.RegisterGenerator("clip:", [](std::string_view name) -> std::shared_ptr<const Asset> {
        return engine::AudioClip::Synthesize(name);
    });
    // A map's menu picture, drawn from its scene file.
    assets.RegisterGenerator("preview:", [](std::string_view path) -> std::shared_ptr<const Asset> {
        return MapPreview::Draw(path);
    });
    // Controllers name their hook clips by asset id too.
    assets.RegisterGenerator("animator:", [](std::string_view path) -> std::shared_ptr<const Asset> {
        // Read outside ContentFolder::Read; noted so that the controller is watched like the rest.
        engine::ContentReads::Note(path);
        // The path is resolved against the content folder before loading. Clip ids found in the
        // controller go back through the same asset store, so the prefixes registered here work
        // inside a controller file too.
        return engine::AnimatorController::Load(
            engine::ContentFolder::Resolve(path),
            [](std::string_view id) { return engine::Assets::Instance().Load(id); });
    });
}

}  // namespace

void RegisterContentTypes(engine::Registry& registry) {
    engine::RegisterSceneTypes(registry);
    engine::RegisterInputComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterGraphicsComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAnimationComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterNavigationComponents(registry);
    Veltrum::RegisterFrameworkComponents(registry);
    RegisterCombatComponents(registry);
    RegisterMatchComponents(registry);
    RegisterGameUiComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterServicesComponents(registry);
    Tessivar::RegisterKitComponents(registry);
    // Takes no registry, because the generators belong to the process-wide store. Filling a second
    // registry through this function would therefore register them there once more.
    RegisterAssetGenerators();
}
