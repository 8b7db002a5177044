/*
 * Supplies the shop's own text for ClosablePanel's missing close button message.
 */
#pragma once

#include "kit/ClosablePanel.h"

namespace Tessivar {

class ShopPanel : public ClosablePanel {
protected:
    const char* MissingCloseMessage() const override { return "Shop Panel: button close is null."; }
};

}  // namespace Tessivar
