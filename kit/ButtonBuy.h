#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Tessivar {

// The kit's price button: a caption and a currency icon beside it.
class ButtonBuy : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::GameObject> _resourceIcon;
    // The button on the same object, taken on creation.
    engine::Ref<engine::Button> Button;

    void Awake() override;
    void Start() override;

    void SetText(const std::string& text);
    void HideIcon();

private:
    void CheckSetUp() const;
};

}  // namespace Tessivar
