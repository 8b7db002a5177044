/*
 * Describes the UI types to the registry: enumerations, then layout components, then graphics and
 * controls. Each component gets a name and a table from field names to member pointers, and some
 * also offer methods by name. The strings are separate from the C++ identifiers, so renaming a
 * member leaves content alone, while changing a string changes the name content has to use.
 * Private state, such as Slider::_value, is bound through UiTypeRegistration.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/core/Registry.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// Pointer input reaches the controls before game code reads them in the same frame.
constexpr int EVENT_SYSTEM_ORDER = -1000;

// The compiler does not check that a name stands beside its own enumerator, and an enumerator left
// out of a list has no name to be chosen by in the inspector.
void RegisterEnums(Registry& registry) {
    registry.Enum<CanvasRenderMode>({{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                     {"WorldSpace", CanvasRenderMode::WorldSpace}});
    registry.Enum<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    registry.Enum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    registry.Enum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                               {"Vertical", FillMethod::Vertical},
                               {"Radial360", FillMethod::Radial360}});
    registry.Enum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                               {"UpperCenter", TextAnchor::UpperCenter},
                               {"UpperRight", TextAnchor::UpperRight},
                               {"MiddleLeft", TextAnchor::MiddleLeft},
                               {"MiddleCenter", TextAnchor::MiddleCenter},
                               {"MiddleRight", TextAnchor::MiddleRight},
                               {"LowerLeft", TextAnchor::LowerLeft},
                               {"LowerCenter", TextAnchor::LowerCenter},
                               {"LowerRight", TextAnchor::LowerRight}});
    // Slider::IsReversed treats RightToLeft and TopToBottom as running against the screen axes, so
    // a swapped pair here would flip the slider.
    registry.Enum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                    {"RightToLeft", SliderDirection::RightToLeft},
                                    {"BottomToTop", SliderDirection::BottomToTop},
                                    {"TopToBottom", SliderDirection::TopToBottom}});
    registry.Enum<Navigation>({{"Automatic", Navigation::Automatic}, {"None", Navigation::None}});
    registry.Enum<JoystickType>({{"Fixed", JoystickType::Fixed}, {"Variable", JoystickType::Variable}});
}

void RegisterLayout(Registry& registry) {
    registry.Component<Canvas>("Canvas")
        .Field("RenderMode", &Canvas::RenderMode)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("ScaleMode", &Canvas::ScaleMode)
        .Field("ScaleFactor", &Canvas::ScaleFactor)
        .Field("ReferenceResolution", &Canvas::ReferenceResolution)
        .Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight);
    // OffsetMin and OffsetMax are absent because they are computed from AnchoredPosition,
    // SizeDelta and Pivot and hold no state of their own.
    registry.Component<RectTransform>("RectTransform")
        .Field("AnchorMin", &RectTransform::AnchorMin)
        .Field("AnchorMax", &RectTransform::AnchorMax)
        .Field("Pivot", &RectTransform::Pivot)
        .Field("AnchoredPosition", &RectTransform::AnchoredPosition)
        .Field("SizeDelta", &RectTransform::SizeDelta);
    registry.Component<CanvasGroup>("CanvasGroup")
        .Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
    // The event system's early place in the frame rests on the order given here; a component
    // registered with an order below -1000 would run ahead of it.
    registry.Component<EventSystem>("EventSystem")
        .Field("DragThreshold", &EventSystem::DragThreshold)
        .Field("HorizontalAxis", &EventSystem::HorizontalAxis)
        .Field("VerticalAxis", &EventSystem::VerticalAxis)
        .Field("SubmitButton", &EventSystem::SubmitButton)
        .Field("BackButton", &EventSystem::BackButton)
        .ExecutionOrder(EVENT_SYSTEM_ORDER);
    registry.Component<BackAction>("BackAction").Field("Target", &BackAction::Target);
}

}  // namespace

// Friend of the components whose stored state only setters may change.
class UiTypeRegistration {
public:
    // The class has to sit in namespace engine, outside the unnamed namespace above: the friend
    // declarations in Slider and Toggle name engine::UiTypeRegistration, and a class in the
    // unnamed namespace would be a different one without access to their private members.
    static void Graphics(Registry& registry);
    static void Controls(Registry& registry);
};

// Image and Text name Graphic as their base instead of repeating Color and RaycastTarget.
void UiTypeRegistration::Graphics(Registry& registry) {
    registry.Component<Graphic>("Graphic")
        .Field("Color", &Graphic::Color)
        .Field("RaycastTarget", &Graphic::RaycastTarget);
    // The string FillMethod is bound to the member called Method. FillAmount is bound to the
    // stored _fillAmount, so a write through that pointer does not run SetFillAmount, which is
    // offered by name as well.
    registry.Component<Image>("Image")
        .Base<Graphic>()
        .Field("Sprite", &Image::Sprite)
        .Field("DrawType", &Image::DrawType)
        .Field("FillMethod", &Image::Method)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("FillClockwise", &Image::FillClockwise)
        .Field("FillAmount", &Image::_fillAmount)
        .Method("SetFillAmount", &Image::SetFillAmount);
    registry.Component<Text>("Text")
        .Base<Graphic>()
        .Field("Value", &Text::Value)
        .Field("FontSize", &Text::FontSize)
        .Field("Alignment", &Text::Alignment)
        .Field("RichText", &Text::RichText)
        .Field("Font", &Text::Font);
}

// Interactable and Navigation are listed once, on Selectable, which the four controls after it
// name as their base.
void UiTypeRegistration::Controls(Registry& registry) {
    registry.Component<Selectable>("Selectable")
        .Field("Interactable", &Selectable::Interactable)
        .Field("Navigation", &Selectable::Navigation);
    registry.Component<Button>("Button")
        .Base<Selectable>()
        .Field("OnClick", &Button::OnClick)
        .Field("OnPress", &Button::OnPress)
        .Field("OnRelease", &Button::OnRelease);
    // Value is bound to _value and so bypasses Slider::Constrain; Slider::Awake later constrains
    // what was stored and moves the fill and handle. The two methods do go through Set and differ
    // only in whether OnValueChanged may fire.
    registry.Component<Slider>("Slider")
        .Base<Selectable>()
        .Field("MinValue", &Slider::MinValue)
        .Field("MaxValue", &Slider::MaxValue)
        .Field("WholeNumbers", &Slider::WholeNumbers)
        .Field("Value", &Slider::_value)
        .Field("Direction", &Slider::Direction)
        .Field("FillRect", &Slider::FillRect)
        .Field("HandleRect", &Slider::HandleRect)
        .Field("OnValueChanged", &Slider::OnValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    // IsOn writes _isOn directly in the same way, and Toggle::Awake brings the checkmark in line.
    registry.Component<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("IsOn", &Toggle::_isOn)
        .Field("Checkmark", &Toggle::Checkmark)
        .Field("OnValueChanged", &Toggle::OnValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    registry.Component<Joystick>("Joystick")
        .Base<Selectable>()
        .Field("Kind", &Joystick::Kind)
        .Field("HandleRange", &Joystick::HandleRange)
        .Field("DeadZone", &Joystick::DeadZone)
        .Field("Background", &Joystick::Background)
        .Field("Handle", &Joystick::Handle);
}

// Enumerations go in ahead of the components with fields of those types, such as Slider::Direction
// and Text::Alignment.
void RegisterUiComponents(Registry& registry) {
    RegisterEnums(registry);
    RegisterLayout(registry);
    UiTypeRegistration::Graphics(registry);
    UiTypeRegistration::Controls(registry);
}

}  // namespace engine
