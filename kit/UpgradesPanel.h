/*
 * A closable panel that adds only its own message for a missing close button.
 */
#pragma once

#include "kit/ClosablePanel.h"

namespace Tessivar {

class UpgradesPanel : public ClosablePanel {
protected:
    const char* MissingCloseMessage() const override { return "Upgrades Panel: button close is null."; }
};

}  // namespace Tessivar
