#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/platform/UrlOpener.h"

namespace Tessivar {

// Sits on a button: opens a web address in the system's browser. Only http and https addresses
// are handed on; anything else is refused with a warning.
class ButtonLink : public engine::Behaviour {
public:
    std::string _url;

    void Start() override;
    void OnButtonClick();

    // The way addresses reach the system; tests put a recording launcher here.
    static void SetOpener(engine::UrlOpener opener) { Opener() = std::move(opener); }

private:
    static engine::UrlOpener& Opener();
};

}  // namespace Tessivar
