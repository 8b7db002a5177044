#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class Asset;
class Object;

// What reading a field value needs beyond the value itself: references to other objects of the
// file being read, templates and assets. Scene and template loading provides it.
class ValueContext {
public:
    virtual ~ValueContext() = default;
    // Resolves {"ref": id} or {"ref": id, "component": Type}; throws ContentError when missing.
    virtual Object* ResolveReference(const Json& value) = 0;
    // Resolves {"template": path} to the template's root object.
    virtual Object* ResolveTemplate(std::string_view path) = 0;
    virtual std::shared_ptr<const Asset> ResolveAsset(std::string_view id) = 0;
    // Content rejects members a record does not have; stored records written by an older or
    // newer build only skip them.
    virtual bool Strict() const { return true; }

    // A value that was read but changed to fit its member (a number clamped into range), or, in a
    // lenient reading, a member that kept its default. Readers of nested values put the member's
    // name in front; whoever reads the whole file or record logs them.
    void Warn(std::string line) { _warnings.push_back(std::move(line)); }
    size_t WarningCount() const { return _warnings.size(); }
    void PrefixWarnings(size_t from, const std::string& prefix) {
        for (size_t i = from; i < _warnings.size(); ++i) _warnings[i].insert(0, prefix);
    }
    std::vector<std::string> TakeWarnings() { return std::exchange(_warnings, {}); }

private:
    std::vector<std::string> _warnings;
};

}  // namespace engine
