#pragma once

#include "engine/core/Behaviour.h"

// Starts the analytics service when its object is created, before the first match can report.
class AnalyticsInitializer : public engine::Behaviour {
public:
    void Awake() override;
};
