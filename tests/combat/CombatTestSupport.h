#pragma once

#include <vector>

#include "combat/BodyPart.h"
#include "combat/Character.h"
#include "tests/support/FieldAccess.h"

namespace combat_testing {

using engine::FieldOf;

// A fighter that only keeps the hits it receives.
class RecordingCharacter : public Character {
public:
    void OnHit(BodyPart::HitData data) override { Hits.push_back(data); }
    std::vector<BodyPart::HitData> Hits;
};

}  // namespace combat_testing
