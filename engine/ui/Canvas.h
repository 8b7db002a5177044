#pragma once

#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectFrame.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree. A screen-space canvas covers the screen and scales its units to it; a
// world-space canvas is a rectangle in world units on its own transform (labels above bots,
// damage numbers), sized by the RectTransform on its object. Screen canvases draw in ascending
// SortingOrder; among equal orders the one enabled later draws on top. A canvas below another
// canvas is part of that canvas' tree.
class Canvas : public Behaviour {
public:
    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int SortingOrder = 0;
    CanvasScaleMode ScaleMode = CanvasScaleMode::ConstantPixelSize;
    // Canvas units per pixel for ConstantPixelSize.
    float ScaleFactor = 1.0f;
    // The screen size the layout was made for, for ScaleWithScreenSize.
    Vector2 ReferenceResolution{800.0f, 600.0f};
    // 0 follows the width, 1 the height, between blends the two (logarithmically).
    float MatchWidthOrHeight = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Pixels per canvas unit on screen; 1 for world canvases and for empty screens.
    float EffectiveScaleFactor() const;
    // The canvas' own rectangle in canvas units.
    Vector2 Size() const;
    RectFrame RootFrame() const;
    bool IsRootCanvas() const;
    bool IsScreenSpace() const { return RenderMode == CanvasRenderMode::ScreenSpaceOverlay; }

    // Enabled canvases in the order they were enabled.
    static std::span<Canvas* const> Enabled() { return _enabled; }
    // The whole screen in pixels, for rectangles outside any canvas.
    static RectFrame ScreenFrame();

private:
    void Unlist();

    static std::vector<Canvas*> _enabled;
};

}  // namespace engine
