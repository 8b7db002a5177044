#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "framework/Injectable.h"

namespace Veltrum {

// A configuration record kept as shared content (the balance table, the framework settings):
// read once from its file, referred to by id from scenes, offered read-only for injection.
class DataAsset : public engine::Asset, public Injectable {
public:
    void AssignId(std::string id) { SetId(std::move(id)); }
};

}  // namespace Veltrum
