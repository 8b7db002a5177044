#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/ContentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Renderer.h"
#include "engine/window/WindowApplication.h"
#include "tests/support/TestWorld.h"

namespace engine {

// A world drawn into an offscreen window of its own, whatever display the machine has. Creating
// the window or GL context fails the test loudly instead of skipping it.
class OffscreenWorld {
public:
    explicit OffscreenWorld(int width = 640, int height = 360) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // No sound card is needed to draw; OpenAL's null output keeps the run quiet.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // A game booted here keeps its stored records in the test's folder, not the user's.
        DataFolder::Set(world.DataFolder());
        RegisterContentTypes(Registry::Instance());
        WindowOptions options;
        options.Width = width;
        options.Height = height;
        options.VSync = false;
        app = std::make_unique<WindowApplication>(world.GetEngine(), options);
    }
    ~OffscreenWorld() { app.reset(); }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) app->Frame(1.0f / 60.0f);
    }
    RgbaImage Shot() { return app->GetRenderer().Screenshot(); }
    Renderer& GetRenderer() { return app->GetRenderer(); }

    GameObject* Camera(const Vector3& position, const Vector3& lookAt, Color background = Color(0, 0, 0, 1)) {
        GameObject* object = world.CreateObject("Camera");
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->LookAt(lookAt);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->BackgroundColor = background;
        return object;
    }
    GameObject* Shape(const std::string& mesh, const std::string& material, const Vector3& position,
                      const Vector3& scale = Vector3(1.0f)) {
        return MeshObject(Mesh::Primitive(mesh), material, position, scale);
    }
    GameObject* MeshObject(std::shared_ptr<const Mesh> mesh, const std::string& material,
                           const Vector3& position, const Vector3& scale = Vector3(1.0f)) {
        GameObject* object = world.CreateObject(mesh->Id());
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(scale);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->MeshAsset = std::move(mesh);
        renderer->MaterialAsset = Material::Named(material);
        return object;
    }
    // The pixel of the last frame where a world point appears through `camera`.
    Color PixelAt(const RgbaImage& shot, const engine::Camera& camera, const Vector3& world) const {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return shot.At(static_cast<int>(screen.x), shot.Height - 1 - static_cast<int>(screen.y));
    }

    TestWorld world;
    std::unique_ptr<WindowApplication> app;
};

inline float Brightness(const Color& c) {
    return (c.x + c.y + c.z) / 3.0f;
}

}  // namespace engine
