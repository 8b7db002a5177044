#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/LabelLayout.h"
#include "engine/render/LabelSight.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextLayoutCache.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectFrame.h"

namespace engine {

class Canvas;
class Component;
class ComponentType;
class FontAtlas;
class GameObject;
class Image;
class QuadBatch;
class RectTransform;
class Text;
class TextureCache;
struct CameraView;

// Draws canvases: screen-space ones over the whole frame in pixels, by sorting order; world-space
// ones (names and numbers above fighters) as labels upright on the screen at their point in the
// world, shown whole while that point is in sight (hidden while something stands in front of it)
// and laid out apart by the label layout. Elements
// draw in hierarchy order, children over parents, with their canvas groups' opacity.
class UiRenderer {
public:
    UiRenderer(QuadBatch& batch, TextureCache& textures, FontAtlas& font)
        : _batch(batch), _textures(textures), _font(font) {}

    void DrawScreenCanvases(int width, int height);
    // Lays out the world canvases `view` shows on a screen of `width` x `height` pixels, asking
    // the depth just drawn which are in sight; DrawWorldLabels draws them all later, on the
    // window's pixels when the world was drawn smaller.
    void PlaceWorldCanvases(const CameraView& view, int width, int height);
    void DrawWorldLabels(int width, int height);
    // The screen rectangles, in pixels from the lower left, of the labels the last frame's cameras
    // showed.
    const std::vector<Rect>& ShownLabels() const { return _shown; }

private:
    // From canvas coordinates to where they are drawn.
    struct Placement {
        Vector3 Origin{0.0f};
        Vector3 AxisX{1.0f, 0.0f, 0.0f};
        Vector3 AxisY{0.0f, 1.0f, 0.0f};
        bool World = false;
        float Alpha = 1.0f;
        Vector3 Map(const Vector2& p) const { return Origin + AxisX * p.x + AxisY * p.y; }
    };

    // What an element inherits from the elements above it: the frame it is laid out in and the
    // opacity of the canvas groups above it. Handed down the walk, so that no element looks up
    // its parents again.
    struct Inherited {
        RectFrame Frame;
        float Alpha = 1.0f;
        // The tree's root is laid out as its canvas, whose frame it is handed as its own.
        bool OwnFrame = false;
    };
    enum class Kind { Other, Image, Text, Rect, Group };

    // The objects of the canvases drawing this frame, so that telling a canvas inside another from
    // a root asks no ancestor for its components.
    void FindCanvasObjects();
    // Whether `canvas` draws on its own: active and enabled, and inside no other such canvas.
    bool Drawable(const Canvas& canvas) const;
    // Draws a canvas' tree from its root object.
    void DrawCanvas(const Canvas& canvas, const Placement& placement);
    void DrawTree(const GameObject& object, const Inherited& above, const Placement& placement);
    void DrawImage(const Image& image, const Rect& rect, float alpha, const Placement& placement);
    void DrawRadial(const Rect& rect, const Image& image, const Color& colour, bool textured,
                    const Placement& placement);
    void DrawText(const Text& text, const RectFrame& frame, float alpha, const Placement& placement);
    void DrawOutline(const std::vector<PlacedGlyph>& glyphs, float alpha, const Placement& placement);
    // Which of the kinds a walk cares about a component is, found once per type.
    Kind KindOf(const Component& component);
    // The mark of the control keys or a pad have selected: a frame around it and a light wash.
    void DrawSelection(const GameObject& object);

    QuadBatch& _batch;
    TextureCache& _textures;
    FontAtlas& _font;
    TextLayoutCache _texts;
    std::vector<const Canvas*> _canvases;
    std::vector<LabelLayout::Wanted> _wanted;
    std::vector<Placement> _natural;
    std::vector<Rect> _shown;
    std::vector<std::pair<const Canvas*, Placement>> _placedLabels;
    bool _placing = false;
    const GameObject* _selection = nullptr;
    LabelLayout _labels{LabelLayout::Rules{}};
    LabelSight _sight;
    std::unordered_map<const ComponentType*, Kind> _kinds;
    std::vector<const GameObject*> _canvasObjects;
};

}  // namespace engine
