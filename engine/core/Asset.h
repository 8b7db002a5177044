#pragma once

#include <string>

namespace engine {

// Shared, immutable content named by an id such as "mesh:cube" or "clip:rifle_shot".
class Asset {
public:
    explicit Asset(std::string id) : _id(std::move(id)) {}
    virtual ~Asset() = default;
    const std::string& Id() const { return _id; }

protected:
    // For content records read field by field before their id is known.
    Asset() = default;
    void SetId(std::string id) { _id = std::move(id); }

private:
    std::string _id;
};

}  // namespace engine
