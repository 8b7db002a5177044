#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/GameSystem.h"
#include "kit/ResourceCounter.h"
#include "kit/ResourceType.h"

namespace Tessivar {

// The one owner of the player's currency counts. The counts live in the framework's player data
// and are saved after every change; each change refreshes the currency's counter.
class ResourcesSystem : public Veltrum::GameSystem {
public:
    using ResourceType = Tessivar::ResourceType;

    struct ResourceSettings {
        ResourceType Type = ResourceType::Banknotes;
        engine::Ref<ResourceCounter> Counter;
    };

    std::vector<ResourceSettings> _resources;
    // When true every start overwrites the stored counts with _testResourcesCounts.
    bool _testMode = false;
    std::vector<int> _testResourcesCounts;

    static ResourcesSystem* Instance() { return _instance.Get(); }

    void OnInit() override;

    int GetResourceCount(ResourceType type) const;
    // The count becomes max(0, count + value); `value` may be negative.
    void AddResourceCount(ResourceType type, int value);
    // Pays `price` and then calls `onComplete`, or does nothing at all when the count is short.
    void TryToBuy(ResourceType type, int price, const std::function<void()>& onComplete = {});

private:
    static int Index(ResourceType type) { return static_cast<int>(type); }
    std::vector<int32_t>& Counts() const;
    void PrepareCounts();
    void KeepCountsInRange();
    void CheckSetUp() const;
    void ShowCount(ResourceType type);
    static void Save();

    static inline engine::Ref<ResourcesSystem> _instance;
};

}  // namespace Tessivar
