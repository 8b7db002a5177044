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
        switch (KindOf(*c)) {
            case Kind::Mesh:
                Meshes.push_back(static_cast<const MeshRenderer*>(c));
                break;
            case Kind::Sprite:
                Sprites.push_back(static_cast<const SpriteRenderer*>(c));
                break;
            case Kind::Particles:
                Particles.push_back(static_cast<const ParticleSystem*>(c));
                break;
            case Kind::Light:
                Lights.push_back(static_cast<const Light*>(c));
                break;
            case Kind::Air:
                if (!Air) Air = static_cast<const Environment*>(c);
                break;
            case Kind::Other:
                break;
        }
    }
    for (const Transform* child : object.GetTransform()->Children()) Visit(*child->GetGameObject());
}

SceneContents::Kind SceneContents::KindOf(const Component& component) {
    const auto [found, added] = _kinds.try_emplace(&component.Type(), Kind::Other);
    if (!added) return found->second;
    const Component* c = &component;
    if (dynamic_cast<const MeshRenderer*>(c)) {
        found->second = Kind::Mesh;
    } else if (dynamic_cast<const SpriteRenderer*>(c)) {
        found->second = Kind::Sprite;
    } else if (dynamic_cast<const ParticleSystem*>(c)) {
        found->second = Kind::Particles;
    } else if (dynamic_cast<const Light*>(c)) {
        found->second = Kind::Light;
    } else if (dynamic_cast<const Environment*>(c)) {
        found->second = Kind::Air;
    }
    return found->second;
}

}  // namespace engine
