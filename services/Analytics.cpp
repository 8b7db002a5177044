/*
 * Builds the analytics service at its first use and returns that same object afterwards.
 */
#include "services/Analytics.h"

#include "engine/platform/LocalAnalytics.h"

engine::IAnalyticsService& Analytics::Service() {
    static engine::LocalAnalytics service;
    return service;
}
