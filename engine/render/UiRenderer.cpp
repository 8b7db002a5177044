/*
 * Walks the object trees of UI canvases and turns their images, texts and selection mark into
 * quads and triangles in a shared batch, in pixels counted from the lower left. Screen canvases
 * are sorted and drawn in one call. World canvases take two: a placing pass per camera projects
 * them, checks that they are in sight and lets the label layout spread them, then a later pass
 * draws the stored placements and empties that list. Both routes meet in the same tree walk and
 * differ by the Placement they hand it. Canvases are held by raw pointer between placing and
 * drawing, so they must outlive that gap.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/CameraView.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// World canvases bake their letters at this size whatever their scale.
constexpr float WORLD_TEXT_PIXELS = 48.0f;
// The selection's frame: warm and opaque so it reads on light and dark buttons alike.
const Color SELECTION_FRAME{1.0f, 0.78f, 0.15f, 1.0f};
// The wash lies over the finished control, children included, so its low opacity is what keeps the
// control readable.
const Color SELECTION_WASH{1.0f, 1.0f, 1.0f, 0.22f};
// The rim around world labels' letters, and how far it reaches in pixels.
const Color LABEL_OUTLINE{0.03f, 0.04f, 0.06f, 0.85f};
constexpr float LABEL_OUTLINE_PIXELS = 1.6f;
// Eight directions of about equal length: 0.71 is close to 1/√2, so a diagonal copy reaches as far
// as a straight one and the rim is evenly thick.
const Vector2 OUTLINE_STEPS[] = {{1, 0},         {-1, 0},         {0, 1},          {0, -1},
                                 {0.71f, 0.71f}, {-0.71f, 0.71f}, {0.71f, -0.71f}, {-0.71f, -0.71f}};

// Sprites store their top row first, so the rectangle's top samples v = 0.
Vector2 SpriteUv(const Rect& rect, const Vector2& point) {
    // The floor of 1e-6 keeps a rectangle without width or height from dividing by zero.
    const Vector2 size = glm::max(rect.Size(), Vector2(1e-6f));
    // For a rectangle from y = 100 to 300, a point at y = 250 gives t.y = 0.75 and so v = 0.25, a
    // quarter of the way down the image.
    const Vector2 t = (point - rect.Min) / size;
    return {t.x, 1.0f - t.y};
}

// Where a ray from the rectangle's centre at `degrees` leaves the rectangle.
Vector2 EdgePoint(const Rect& rect, float degrees) {
    const float radians = degrees * Math::DEG_TO_RAD;
    const Vector2 direction(std::cos(radians), std::sin(radians));
    // Dividing by the larger component stretches the direction until it touches a square reaching
    // from -1 to 1, which half the size then fits to the rectangle. At 0 degrees that is the
    // middle of the right edge, at 45 degrees (1, 1), the upper right corner. Angles are therefore
    // measured in the stretched square: the corners lie at 45, 135, 225 and 315 degrees whatever
    // the rectangle's proportions.
    const float reach = std::max(std::abs(direction.x), std::abs(direction.y));
    return rect.Center() + direction / reach * rect.Size() * 0.5f;
}

}  // namespace

void UiRenderer::DrawScreenCanvases(int width, int height) {
    // The screen's canvases close the frame.
    _texts.NextFrame();
    _canvases.clear();
    FindCanvasObjects();
    for (const Canvas* canvas : Canvas::Enabled()) {
        if (canvas->IsScreenSpace() && Drawable(*canvas)) _canvases.push_back(canvas);
    }
    // Comes after NextFrame, so the text cache moves on to the next frame even when no screen
    // canvas draws.
    if (_canvases.empty()) return;
    // Stable, so canvases with equal SortingOrder keep the order in which Canvas::Enabled() lists
    // them, and overlapping ones do not swap between frames.
    std::stable_sort(_canvases.begin(), _canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
    const Matrix4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    const EventSystem* events = EventSystem::Current();
    // Set for the length of this call alone. DrawTree compares each object with it, and clearing
    // it afterwards leaves no pointer to an object that may be gone by the next frame.
    _selection = events && events->ShowsSelection() ? events->SelectedGameObject() : nullptr;
    _batch.Begin(pixels, BlendMode::Alpha);
    // The default Placement maps a point to itself, so canvas coordinates are taken as pixels.
    for (const Canvas* canvas : _canvases) DrawCanvas(*canvas, Placement{});
    _batch.Flush();
    _selection = nullptr;
}

// Runs once per camera, while that camera's depth is still in place. _canvases, _wanted and
// _natural are filled side by side, so index i means the same label in all three and in the result
// of Arrange; a `continue` must come before the first of the three pushes or they fall out of
// step.
void UiRenderer::PlaceWorldCanvases(const CameraView& view, int width, int height) {
    _canvases.clear();
    _wanted.clear();
    _natural.clear();
    // The frame's first camera starts the list of shown labels; later ones add theirs.
    if (!_placing) _shown.clear();
    // Stays set until DrawWorldLabels, which must therefore run every frame; otherwise _shown
    // would keep growing from one frame to the next.
    _placing = true;
    const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    const Matrix4 pixels = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
    _batch.Begin(pixels, BlendMode::Alpha);
    // The sight questions go out through the batch and must leave no colour in the picture. The
    // mask has to stay off until Send is done, and be restored before anything else draws.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    FindCanvasObjects();
    for (const Canvas* canvas : Canvas::Enabled()) {
        if (canvas->IsScreenSpace() || !Drawable(*canvas)) continue;
        if (!view.Source->DrawsLayer(canvas->GetGameObject()->Layer())) continue;
        const Transform* transform = canvas->GetTransform();
        const Vector4 clip = view.ViewProjection * Vector4(transform->Position(), 1.0f);
        // With w near zero the division below would blow up, and with a negative w it would mirror
        // the point onto the screen.
        if (clip.w <= 1e-3f) continue;  // behind the eye
        const Vector3 ndc = Vector3(clip) / clip.w;
        // Beyond the far plane.
        if (ndc.z > 1.0f) continue;
        // Pixels per metre at the label's distance, from the projection's vertical scale.
        const float pixelsPerMetre = view.Projection[1][1] * screen.y * 0.5f / clip.w;
        // The absolute value keeps a canvas with a negative scale upright.
        const float scale = std::abs(transform->LossyScale().y) * pixelsPerMetre;
        const Rect local = canvas->RootFrame().Local;
        // Takes the -1 to 1 range to pixels: x = 0 on a screen 1920 wide becomes 960.
        const Vector2 anchor = (Vector2(ndc) * 0.5f + 0.5f) * screen;
        const float distance = glm::distance(transform->Position(), view.Position);
        // A question about a point off the frame or a label faded out wholly has a known answer,
        // and each question costs the driver a pass over every tile.
        if (_labels.FadedOut(distance) || !LabelSight::OnFrame(Vector3(anchor, -ndc.z), screen)) continue;
        // Keyed by camera and canvas together, since one label may be in sight of one camera and
        // hidden from another.
        const LabelSight::Key key(view.Source, canvas);
        // Read before the new question is asked, so it rests on earlier answers and does not wait
        // for this one. The question is asked even for a hidden label, or it could never come back
        // into view.
        const bool seen = _sight.Seen(key);
        // The pixel projection spans -1 to 1 in depth and flips the sign of z, so passing -ndc.z
        // brings back the depth that the camera's own projection gave the point.
        _sight.Ask(key, Vector3(anchor, -ndc.z));
        if (!seen) continue;
        _canvases.push_back(canvas);
        _wanted.push_back({{anchor + local.Min * scale, anchor + local.Max * scale}, distance});
        // Not a finished placement: Origin carries the canvas' local lower-left corner and AxisX.x
        // the scale, both read back below once the layout has chosen the final rectangle.
        _natural.push_back(
            Placement{Vector3(local.Min, -ndc.z), Vector3(scale, 0, 0), Vector3(0, scale, 0), true});
    }
    _sight.Send(_batch);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    _sight.EndFrame(view.Source);
    const std::vector<LabelLayout::Placed> placed = _labels.Arrange(_wanted);
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i].Shown) continue;
        _shown.push_back(placed[i].Screen);
        // The canvas' lower-left corner lands on the placed rectangle's.
        const Placement& natural = _natural[i];
        // The layout may shrink a label further. With a local corner of (-50, -10), a natural
        // scale of 0.8 and a placed scale of 0.5, the final scale is 0.4; a placed corner at (300,
        // 200) then gives the origin (320, 204), and mapping the local corner lands on (300, 200)
        // again.
        const float scale = natural.AxisX.x * placed[i].Scale;
        const Vector2 localMin(natural.Origin);
        const Vector2 origin = placed[i].Screen.Min - localMin * scale;
        // Appended rather than drawn, so the labels of several cameras gather here until
        // DrawWorldLabels.
        _placedLabels.emplace_back(_canvases[i],
                                   Placement{Vector3(origin, natural.Origin.z), Vector3(scale, 0, 0),
                                             Vector3(0, scale, 0), true, placed[i].Alpha});
    }
}

void UiRenderer::DrawWorldLabels(int width, int height) {
    // Cleared ahead of the early return, so that the next frame starts a new list of shown labels
    // even if this one had none to draw.
    _placing = false;
    if (_placedLabels.empty()) return;
    // The stored placements are in the pixels of the size given to PlaceWorldCanvases, so the same
    // size belongs here; another one would move and scale the labels.
    const Matrix4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // Seen at its point, a label shows whole, over whatever its letters cross.
    _batch.Begin(pixels, BlendMode::Alpha);
    for (const auto& [canvas, placement] : _placedLabels) DrawCanvas(*canvas, placement);
    _batch.Flush();
    _placedLabels.clear();
}

void UiRenderer::FindCanvasObjects() {
    _canvasObjects.clear();
    for (const Canvas* canvas : Canvas::Enabled()) {
        if (canvas->IsActiveAndEnabled()) _canvasObjects.push_back(canvas->GetGameObject());
    }
    // Sorted by address for the binary search in Drawable, so this method has to run before
    // Drawable is asked about a frame's canvases.
    std::sort(_canvasObjects.begin(), _canvasObjects.end());
}

bool UiRenderer::Drawable(const Canvas& canvas) const {
    if (!canvas.IsActiveAndEnabled()) return false;
    // A canvas inside another draws as part of it.
    for (const Transform* node = canvas.GetTransform()->Parent(); node; node = node->Parent()) {
        if (std::binary_search(_canvasObjects.begin(), _canvasObjects.end(), node->GetGameObject()))
            return false;
    }
    return true;
}

void UiRenderer::DrawCanvas(const Canvas& canvas, const Placement& placement) {
    const GameObject& root = *canvas.GetGameObject();
    // The groups above the canvas' object count as well; DrawTree applies the root's own.
    const Transform* parent = root.GetTransform()->Parent();
    const float alpha = parent ? CanvasGroup::EffectOn(*parent->GetGameObject()).Alpha : 1.0f;
    DrawTree(root, Inherited{canvas.RootFrame(), alpha, true}, placement);
}

// Draws an element's own components, then its children in order, so later elements cover earlier
// ones. An inactive object ends the walk for everything below it.
void UiRenderer::DrawTree(const GameObject& object, const Inherited& above, const Placement& placement) {
    if (!object.ActiveInHierarchy()) return;
    // The element's own layout and groups first, whatever order its components come in.
    const RectTransform* rect = nullptr;
    Inherited own{above.Frame, above.Alpha, false};
    float groups = 1.0f;
    bool ignoresAbove = false;
    for (const auto& component : object.Components()) {
        const Kind kind = KindOf(*component);
        if (kind == Kind::Rect && !rect) rect = static_cast<const RectTransform*>(component.get());
        // Opacities of several groups on one object multiply, until an enabled one ignores its
        // parents; groups after that one are skipped. With 0.5 from above, a group of 0.5 and then
        // one of 0.8 that ignores parents, the result is 0.5 * 0.8 = 0.4 and the 0.5 from above is
        // dropped.
        if (kind != Kind::Group || ignoresAbove) continue;
        const auto* group = static_cast<const CanvasGroup*>(component.get());
        if (!group->Enabled()) continue;
        groups *= std::clamp(group->Alpha, 0.0f, 1.0f);
        ignoresAbove = group->IgnoreParentGroups;
    }
    own.Alpha = ignoresAbove ? groups : above.Alpha * groups;
    // An object without a RectTransform hands the frame above to its children unchanged. The root
    // keeps the canvas' frame, since working out a child frame from it would apply its layout
    // twice.
    if (rect && !above.OwnFrame) {
        const Vector3 scale = object.GetTransform()->LocalScale();
        own.Frame = RectTransform::ChildFrame(above.Frame, *rect, {scale.x, scale.y});
    }
    // Images and texts draw in component order, and not at all on an object without a
    // RectTransform.
    for (const auto& component : object.Components()) {
        if (!component->EnabledSelf()) continue;
        switch (KindOf(*component)) {
            case Kind::Image:
                if (rect) {
                    DrawImage(static_cast<const Image&>(*component), own.Frame.Resolved(), own.Alpha,
                              placement);
                }
                break;
            case Kind::Text:
                if (rect) DrawText(static_cast<const Text&>(*component), own.Frame, own.Alpha, placement);
                break;
            default:
                break;
        }
    }
    for (const Transform* child : object.GetTransform()->Children()) {
        DrawTree(*child->GetGameObject(), own, placement);
    }
    // Comes after the children so the mark lies on top of them. It is drawn straight from the
    // screen rectangle without a Placement, which fits only screen canvases.
    if (&object == _selection && !placement.World) DrawSelection(object);
}

UiRenderer::Kind UiRenderer::KindOf(const Component& component) {
    // Enters the type as Other first and corrects the entry below, so the chain of casts runs once
    // per type and components of no interest are remembered as well. A class derived from Image or
    // Text counts as its base.
    const auto [found, added] = _kinds.try_emplace(&component.Type(), Kind::Other);
    if (!added) return found->second;
    const Component* c = &component;
    if (dynamic_cast<const Image*>(c)) {
        found->second = Kind::Image;
    } else if (dynamic_cast<const Text*>(c)) {
        found->second = Kind::Text;
    } else if (dynamic_cast<const RectTransform*>(c)) {
        found->second = Kind::Rect;
    } else if (dynamic_cast<const CanvasGroup*>(c)) {
        found->second = Kind::Group;
    }
    return found->second;
}

void UiRenderer::DrawSelection(const GameObject& object) {
    const RectTransform* rectTransform = object.GetComponent<RectTransform>();
    if (!rectTransform) return;
    const Rect rect = rectTransform->ScreenRect();
    // The frame is 8% of the shorter side, held between 3 and 8 pixels: a 200 x 50 button gets 4,
    // a 200 x 20 one gets 3 rather than 1.6.
    const float width = std::clamp(std::min(rect.Width(), rect.Height()) * 0.08f, 3.0f, 8.0f);
    const Rect uv{Vector2(0.0f), Vector2(1.0f)};
    _batch.Quad(rect, uv, SELECTION_WASH, QuadMode::Plain);
    // The frame lies wholly outside the control. Its bottom and top strips run the full outer
    // width, and the left and right ones fill the height between them.
    const Vector2 lo = rect.Min - width;
    const Vector2 hi = rect.Max + width;
    const Rect sides[] = {
        {lo, {hi.x, rect.Min.y}},
        {{lo.x, rect.Max.y}, hi},
        {{lo.x, rect.Min.y}, {rect.Min.x, rect.Max.y}},
        {{rect.Max.x, rect.Min.y}, {hi.x, rect.Max.y}},
    };
    for (const Rect& side : sides) _batch.Quad(side, uv, SELECTION_FRAME, QuadMode::Plain);
}

void UiRenderer::DrawImage(const Image& image, const Rect& rect, float alpha, const Placement& placement) {
    const Color colour(Vector3(image.Color), image.Color.w * alpha * placement.Alpha);
    if (colour.w <= 0.0f) return;
    const auto sprite = std::dynamic_pointer_cast<const Sprite>(image.Sprite);
    // Without a sprite the batch's current image is left alone, and Plain mode draws the bare
    // colour.
    if (sprite) _batch.SetImage(_textures.ForSprite(sprite));
    const QuadMode mode = sprite ? QuadMode::Image : QuadMode::Plain;
    // A wedge cannot be drawn as one rectangle; the other fills just cut the rectangle down.
    if (image.IsFilled() && image.Method == FillMethod::Radial360) {
        DrawRadial(rect, image, colour, sprite != nullptr, placement);
        return;
    }
    const Rect shown = image.FilledRect(rect);
    if (shown.Width() <= 0.0f || shown.Height() <= 0.0f) return;
    // Texture coordinates are taken against the whole rectangle, so a partial fill cuts the
    // picture off instead of squeezing it: the left 50 of 200 pixels sample u from 0 to 0.25.
    // Because v runs downwards, uvMin holds the larger v.
    const Vector2 uvMin = SpriteUv(rect, shown.Min);
    const Vector2 uvMax = SpriteUv(rect, shown.Max);
    _batch.Quad({placement.Map(shown.Min), placement.Map({shown.Min.x, shown.Max.y}),
                 placement.Map(shown.Max), placement.Map({shown.Max.x, shown.Min.y})},
                {uvMin, uvMax}, colour, mode);
}

void UiRenderer::DrawRadial(const Rect& rect, const Image& image, const Color& colour, bool textured,
                            const Placement& placement) {
    const float sweep = image.RadialSweep();
    if (sweep == 0.0f) return;
    const float start = image.RadialStartAngle();
    const float end = start + sweep;
    // Steps of at most 10 degrees, with the rectangle's corners added so none is cut off.
    std::vector<float> angles{start, end};
    // The sweep may be negative, and copysign makes the steps follow it. From 90 with a sweep of
    // -90 they are 80, 70 and so on to 10; the strict comparison leaves out the end, which is
    // already in the list.
    for (float a = 10.0f; a < std::abs(sweep); a += 10.0f) angles.push_back(start + std::copysign(a, sweep));
    // Candidates run from -315 to 675 in quarter turns, to meet starts and ends outside a single
    // turn. The product is negative only strictly between start and end, whichever is larger: for
    // 90 to 0, corner 45 gives -45 * 45 and is added.
    for (float corner = -315.0f; corner < 720.0f; corner += 90.0f) {
        if ((corner - start) * (corner - end) < 0.0f) angles.push_back(corner);
    }
    // Sorting makes neighbours in the list neighbours on the rim, and gives the triangles the same
    // winding for both sweep directions. A corner that equals a step merely yields a triangle
    // without area.
    std::sort(angles.begin(), angles.end());
    const QuadMode mode = textured ? QuadMode::Image : QuadMode::Plain;
    const Vector2 centre = rect.Center();
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 a = EdgePoint(rect, angles[i]);
        const Vector2 b = EdgePoint(rect, angles[i + 1]);
        _batch.Triangle({placement.Map(centre), placement.Map(a), placement.Map(b)},
                        {SpriteUv(rect, centre), SpriteUv(rect, a), SpriteUv(rect, b)}, colour, mode);
    }
}

void UiRenderer::DrawText(const Text& text, const RectFrame& frame, float groupAlpha,
                          const Placement& placement) {
    if (text.Value.empty()) return;
    const float alpha = text.Color.w * groupAlpha * placement.Alpha;
    if (alpha <= 0.0f) return;
    TextLayout::Style style;
    style.Size = static_cast<float>(text.FontSize) * frame.Scale.y;
    // Screen text is baked at the size it is drawn; world labels change size with distance, so a
    // fixed size saves baking them again for each one.
    style.BakePixels = placement.World ? WORLD_TEXT_PIXELS : style.Size;
    style.Alignment = text.Alignment;
    style.RichText = text.RichText;
    style.Colour = Color(Vector3(text.Color), alpha);
    const std::vector<PlacedGlyph>& glyphs = _texts.Glyphs(text, _font, text.Value, frame.Resolved(), style);
    // The whole rim goes first, so that no letter is darkened by the rim of its neighbour.
    if (placement.World) DrawOutline(glyphs, alpha, placement);
    for (const PlacedGlyph& glyph : glyphs) {
        const Rect& q = glyph.Quad;
        _batch.Quad({placement.Map(q.Min), placement.Map({q.Min.x, q.Max.y}), placement.Map(q.Max),
                     placement.Map({q.Max.x, q.Min.y})},
                    glyph.Uv, Color(Vector3(glyph.Colour), glyph.Colour.w * alpha), QuadMode::Glyph);
    }
}

// Draws all the letters once per direction in OUTLINE_STEPS, moved a little each time. The shift
// is added after mapping, so the rim keeps its width in pixels however small the label is.
void UiRenderer::DrawOutline(const std::vector<PlacedGlyph>& glyphs, float alpha,
                             const Placement& placement) {
    // Labels over fighters hang against sky, walls and sun alike: a dark rim around every letter
    // keeps its edge whatever lies behind.
    const Color rim(Vector3(LABEL_OUTLINE), LABEL_OUTLINE.w * alpha);
    for (const Vector2& step : OUTLINE_STEPS) {
        const Vector3 shift(step * LABEL_OUTLINE_PIXELS, 0.0f);
        for (const PlacedGlyph& glyph : glyphs) {
            const Rect& q = glyph.Quad;
            // The glyph's own opacity scales the rim too, so a faint letter does not leave a
            // strong outline behind.
            _batch.Quad({placement.Map(q.Min) + shift, placement.Map({q.Min.x, q.Max.y}) + shift,
                         placement.Map(q.Max) + shift, placement.Map({q.Max.x, q.Min.y}) + shift},
                        glyph.Uv, Color(Vector3(rim), rim.w * glyph.Colour.w), QuadMode::Glyph);
        }
    }
}

}  // namespace engine
