#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name, its place in the build list and its ordered root objects. The engine
// owns the objects; the scene keeps their order.
class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // -1 for scenes that are not in the build list (tests, the survivors' scene).
    int BuildIndex() const { return _buildIndex; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class Engine;
    friend class Transform;

    void AddRoot(GameObject* object) { _roots.push_back(object); }
    void RemoveRoot(const GameObject* object);

    std::string _name;
    int _buildIndex;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
