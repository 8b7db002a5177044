/*
 * Walks the tree of each eligible canvas in draw order, handing the parent's frame and group
 * effect down, and records the elements whose resolved rectangle contains the point. A walk yields
 * its hits bottom first, so that canvas's stretch of the results is reversed when it ends, while
 * the canvases themselves are taken topmost first. The table of component roles and the canvas
 * list are statics reused between calls without a lock, so two queries must not run at once.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

enum class Role { Other, Rect, Group, Graphic };

// The role of a component type, decided once per type: the walk below visits every element of
// every canvas for each query, and a type comparison is far cheaper than a cast.
Role RoleOf(const Component& component) {
    const ComponentType* type = &component.Type();
    if (type == &ComponentType::Of<Transform>()) return Role::Other;
    if (type == &ComponentType::Of<RectTransform>()) return Role::Rect;
    if (type == &ComponentType::Of<Image>() || type == &ComponentType::Of<Text>()) return Role::Graphic;
    // Types other than the four tested above end up here, subclasses of Image or Text included,
    // since those tests match the exact type.
    static std::vector<std::pair<const ComponentType*, Role>> known;
    for (const auto& [knownType, role] : known) {
        if (knownType == type) return role;
    }
    Role role = Role::Other;
    if (dynamic_cast<const Graphic*>(&component)) {
        role = Role::Graphic;
    } else if (dynamic_cast<const CanvasGroup*>(&component)) {
        role = Role::Group;
    } else if (dynamic_cast<const RectTransform*>(&component)) {
        role = Role::Rect;
    }
    known.emplace_back(type, role);
    return role;
}

struct Walk {
    Vector2 Point;
    int SortingOrder;
    int Depth;
    std::vector<RaycastResult>& Results;
};

struct Parts {
    const RectTransform* Rect = nullptr;
    const engine::Graphic* Graphic = nullptr;
    CanvasGroup::Effect Effect;
};

Parts Inspect(const GameObject& object, const CanvasGroup::Effect& above) {
    Parts parts;
    parts.Effect = above;
    for (const auto& component : object.Components()) {
        switch (RoleOf(*component)) {
            case Role::Rect:
                if (!parts.Rect) parts.Rect = static_cast<const RectTransform*>(component.get());
                break;
            case Role::Group: {
                const auto* group = static_cast<const CanvasGroup*>(component.get());
                // Groups compound, each enabled one working on the effect so far. The effect is
                // read after the whole loop, so a group also governs its own object's graphic
                // wherever it stands in the component order.
                if (group->Enabled()) parts.Effect = group->Apply(parts.Effect);
                break;
            }
            case Role::Graphic:
                if (!parts.Graphic) parts.Graphic = static_cast<const Graphic*>(component.get());
                break;
            case Role::Other:
                break;
        }
    }
    return parts;
}

void Visit(const Transform& node, const RectFrame& parentFrame, const CanvasGroup::Effect& above, bool isRoot,
           Walk& walk) {
    const GameObject& object = *node.GetGameObject();
    // An inactive object hides its whole subtree and takes no depth number.
    if (!object.ActiveSelf()) return;
    const Parts parts = Inspect(object, above);
    RectFrame frame = parentFrame;
    // The root's frame comes finished from the canvas, and applying its own rectangle again would
    // place it twice. An object without a rectangle passes its parent's frame on, its own scale
    // ignored.
    if (!isRoot && parts.Rect) {
        const Vector3 scale = node.LocalScale();
        frame = RectTransform::ChildFrame(parentFrame, *parts.Rect, {scale.x, scale.y});
    }
    // Counted before the children and whether or not there is a hit: a parent at 0 gives its two
    // leaf children 1 and 2.
    const int depth = walk.Depth++;
    const Graphic* graphic = parts.Graphic;
    if (graphic && graphic->RaycastTarget && graphic->Enabled() && parts.Effect.BlocksRaycasts &&
        frame.Resolved().Contains(walk.Point)) {
        walk.Results.push_back({const_cast<GameObject*>(&object), const_cast<Graphic*>(graphic),
                                walk.SortingOrder, depth, walk.Point});
    }
    // Children are visited even when this element is missed, as they may reach outside its
    // rectangle.
    for (const Transform* child : node.Children()) Visit(*child, frame, parts.Effect, false, walk);
}

}  // namespace

void GraphicRaycaster::RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results) {
    results.clear();
    static std::vector<Canvas*> canvases;
    canvases.clear();
    for (Canvas* canvas : Canvas::Enabled()) {
        // A nested canvas is reached by its root's walk; listing it here as well would report its
        // elements twice.
        if (canvas->IsScreenSpace() && canvas->GetGameObject()->ActiveInHierarchy() &&
            canvas->IsRootCanvas()) {
            canvases.push_back(canvas);
        }
    }
    // Topmost first: higher sorting orders, and among equals the canvas enabled later. An
    // insertion sort over a handful of canvases: std::stable_sort takes a buffer per press.
    std::reverse(canvases.begin(), canvases.end());
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        size_t at = i;
        // The strict comparison keeps equals in their reversed order: A, B and C enabled in turn
        // with orders 0, 2 and 0 become C, B, A and then B, C, A.
        for (; at > 0 && canvases[at - 1]->SortingOrder < canvas->SortingOrder; --at)
            canvases[at] = canvases[at - 1];
        canvases[at] = canvas;
    }
    for (Canvas* canvas : canvases) {
        const size_t first = results.size();
        Walk walk{screenPosition, canvas->SortingOrder, 0, results};
        Visit(*canvas->GetTransform(), canvas->RootFrame(), CanvasGroup::Effect{}, true, walk);
        std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
    }
}

}  // namespace engine
