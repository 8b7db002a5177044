/*
 * Initialises the shared analytics service when the component's object awakes.
 */
#include "services/AnalyticsInitializer.h"

#include "services/Analytics.h"

void AnalyticsInitializer::Awake() {
    Analytics::Service().Initialize();
}
