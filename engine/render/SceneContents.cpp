#include "engine/render/SceneContents.h"

#include "engine/core/Engine.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"

namespace engine {

void SceneContents::Collect(const Engine& engine) {
    Meshes.clear();
    Sprites.clear();
    Particles.clear();
    Lights.clear();
    Air = nullptr;
    for (const auto& scene : engine.Scenes()) {
        for (const GameObject* root : scene->RootObjects()) Visit(*root);
    }
}

void SceneContents::Visit(const GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        if (!c->EnabledSelf()) continue;
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
            Meshes.push_back(mesh);
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
            Sprites.push_back(sprite);
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(c)) {
            Particles.push_back(particles);
        } else if (const auto* light = dynamic_cast<const Light*>(c)) {
            Lights.push_back(light);
        } else if (const auto* environment = dynamic_cast<const Environment*>(c)) {
            if (!Air) Air = environment;
        }
    }
    for (const Transform* child : object.GetTransform()->Children()) Visit(*child->GetGameObject());
}

}  // namespace engine
