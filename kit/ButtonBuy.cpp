/*
 * Gives purchase components a button to listen to, a caption to write and an icon to hide; with
 * the text or icon unset, those calls do nothing.
 */
#include "kit/ButtonBuy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/Settings.h"

namespace Tessivar {

// Done in Awake because BuyableItem reads Button in its own Start.
void ButtonBuy::Awake() {
    Button = GetComponent<engine::Button>();
}

void ButtonBuy::Start() {
    CheckSetUp();
}

void ButtonBuy::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (!_text) engine::Log::Error("Button Buy: text is null.");
    if (!_resourceIcon) engine::Log::Error("Button Buy: resources icon null.");
}

void ButtonBuy::SetText(const std::string& text) {
    if (engine::Text* caption = _text.Get()) caption->Value = text;
}

void ButtonBuy::HideIcon() {
    if (engine::GameObject* icon = _resourceIcon.Get()) icon->SetActive(false);
}

}  // namespace Tessivar
