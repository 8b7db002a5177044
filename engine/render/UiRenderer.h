#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/LabelLayout.h"
#include "engine/render/LabelSight.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextLayoutCache.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class FontAtlas;
class GameObject;
class Image;
class QuadBatch;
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
    void DrawWorldCanvases(const CameraView& view, int width, int height);
    // The screen rectangles, in pixels from the lower left, of the labels the last call showed.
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

    void DrawTree(const GameObject& object, const Placement& placement);
    void DrawImage(const Image& image, const Placement& placement);
    void DrawRadial(const Rect& rect, const Image& image, const Color& colour, bool textured,
                    const Placement& placement);
    void DrawText(const Text& text, const Placement& placement);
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
    const GameObject* _selection = nullptr;
    LabelLayout _labels{LabelLayout::Rules{}};
    LabelSight _sight;
};

}  // namespace engine
