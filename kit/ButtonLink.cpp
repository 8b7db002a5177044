/*
 * Passes the configured address to one shared opener on each click.
 */
#include "kit/ButtonLink.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Tessivar {

// Built on first use and shared by all links, so a replacement from SetOpener applies to every
// one.
engine::UrlOpener& ButtonLink::Opener() {
    static engine::UrlOpener opener;
    return opener;
}

void ButtonLink::Start() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->OnClick.AddListener(this, &ButtonLink::OnButtonClick);
}

void ButtonLink::OnButtonClick() {
    Opener().Open(_url);
}

}  // namespace Tessivar
