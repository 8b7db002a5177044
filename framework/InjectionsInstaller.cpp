/*
 * Waits for the pre-start event, then lets each registered system pull the objects its declared
 * fields can hold.
 */
#include "framework/InjectionsInstaller.h"

#include "framework/Bootstrap.h"

namespace Veltrum {

void InjectionsInstaller::Process() {
    Bootstrap::Instance()->GamePreStartEvent.AddListener(this, &InjectionsInstaller::Inject);
}

void InjectionsInstaller::Inject() {
    const Bootstrap& bootstrap = *Bootstrap::Instance();
    std::vector<InjectItem> items = bootstrap.itemsToInject;
    for (const auto& record : additionalInjections) {
        // The const_cast only fits the record into InjectItem; the true flag makes As() refuse it
        // to non-const fields. Coming last, these records win over earlier fitting ones.
        if (record) items.push_back({const_cast<DataAsset*>(record.get()), true});
    }
    if (bootstrap.systems.empty() || items.empty()) return;
    const Injector injector(items);
    for (const auto& [type, system] : bootstrap.systems) {
        if (system) system->DeclareInjections(injector);
    }
}

}  // namespace Veltrum
