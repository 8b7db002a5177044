/*
 * Reads and changes the currency counts through Counts(), which fetches the vector from the player
 * data on each call. OnInit brings the stored counts into shape, applies the test counts and fills
 * the counters. Later changes go through AddResourceCount, which clamps, saves and refreshes, and
 * TryToBuy is a check in front of it. The player data must be handed over before OnInit, since
 * Counts() throws without it.
 */
#include "kit/ResourcesSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "framework/Bootstrap.h"
#include "framework/PlayerData.h"
#include "kit/Settings.h"

namespace Tessivar {

void ResourcesSystem::OnInit() {
    _instance = this;
    // Comes before the loop so that the counters show counts already brought into range.
    PrepareCounts();
    CheckSetUp();
    for (const ResourceSettings& entry : _resources) {
        const int index = Index(entry.Type);
        // A type is read as any number from content; one outside the counts has no test count.
        if (_testMode && index >= 0 && index < static_cast<int>(_testResourcesCounts.size())) {
            std::vector<int32_t>& counts = Counts();
            // The test list may be longer than the stored counts; entries added here start at 0.
            if (index >= static_cast<int>(counts.size())) counts.resize(static_cast<size_t>(index) + 1, 0);
            counts[static_cast<size_t>(index)] =
                std::max(0, _testResourcesCounts[static_cast<size_t>(index)]);
            Save();
        }
        if (ResourceCounter* counter = entry.Counter.Get()) counter->SetValue(GetResourceCount(entry.Type));
    }
}

std::vector<int32_t>& ResourcesSystem::Counts() const {
    if (!player) throw std::logic_error("Resources System: no player data was handed to the system");
    return player->ResourcesCounts;
}

void ResourcesSystem::PrepareCounts() {
    std::vector<int32_t>& counts = Counts();
    if (counts.size() < _resources.size()) {
        counts.assign(_resources.size(), 0);
        Save();
        return;
    }
    KeepCountsInRange();
}

// A stored count below zero cannot be spent from; it is read as none, and the change is said.
void ResourcesSystem::KeepCountsInRange() {
    bool changed = false;
    for (size_t i = 0; i < Counts().size(); ++i) {
        int32_t& count = Counts()[i];
        if (count >= 0) continue;
        engine::Log::Warning("Resources System: stored count " + std::to_string(count) + " of resource " +
                             std::to_string(i) + " is below 0; kept at 0");
        count = 0;
        changed = true;
    }
    // One save covers however many counts were changed.
    if (changed) Save();
}

void ResourcesSystem::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (_resources.empty()) engine::Log::Error("Resources System: resources settings is empty.");
}

int ResourcesSystem::GetResourceCount(ResourceType type) const {
    const std::vector<int32_t>& counts = Counts();
    const int index = Index(type);
    // A type with no stored count, or with a negative number, reads as 0.
    return index >= 0 && index < static_cast<int>(counts.size()) ? counts[index] : 0;
}

void ResourcesSystem::AddResourceCount(ResourceType type, int value) {
    std::vector<int32_t>& counts = Counts();
    const int index = Index(type);
    if (index < 0) return;
    // Index 3 on two stored counts grows the vector to four, with the new ones at 0.
    if (index >= static_cast<int>(counts.size())) counts.resize(index + 1, 0);
    // Added in 64 bits because 2147483647 + 1 would overflow an int; the clamp then holds the
    // result at 2147483647.
    const int64_t sum = static_cast<int64_t>(counts[index]) + value;
    counts[index] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    Save();
    ShowCount(type);
}

// The price is taken, handed to Save and shown before onComplete runs, so the callback sees the
// reduced count. With 50 stored, a price of 50 passes and leaves 0.
void ResourcesSystem::TryToBuy(ResourceType type, int price, const std::function<void()>& onComplete) {
    if (GetResourceCount(type) < price) return;
    AddResourceCount(type, -price);
    if (onComplete) onComplete();
}

// Refreshes the counter of the first entry with this type and stops there.
void ResourcesSystem::ShowCount(ResourceType type) {
    for (const ResourceSettings& entry : _resources) {
        if (entry.Type != type) continue;
        if (ResourceCounter* counter = entry.Counter.Get()) counter->SetValue(GetResourceCount(type));
        return;
    }
}

void ResourcesSystem::Save() {
    // Without a bootstrap the change stays in memory only.
    if (Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance()) bootstrap->SaveGame();
}

}  // namespace Tessivar
