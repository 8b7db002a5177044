#pragma once

#include <string_view>
#include <vector>

#include "combat/BodyPart.h"
#include "combat/Character.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace combat_testing {

// A field of a component by its content name, the way scene files reach it.
template <class V>
V& FieldOf(engine::Component& component, std::string_view name) {
    void* self = component.Type().SelfOf(&component);
    const engine::FieldInfo* field = component.Type().FindField(name, self);
    return *static_cast<V*>(field->Address(self));
}

// A fighter that only keeps the hits it receives.
class RecordingCharacter : public Character {
public:
    void OnHit(BodyPart::HitData data) override { Hits.push_back(data); }
    std::vector<BodyPart::HitData> Hits;
};

}  // namespace combat_testing
