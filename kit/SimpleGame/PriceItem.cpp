/*
 * Writes a price into the label as plain decimal digits, or does nothing without a label.
 */
#include "kit/SimpleGame/PriceItem.h"

#include <string>

#include "engine/ui/Text.h"

namespace Tessivar::SimpleGame {

void PriceItem::SetPrice(int price) {
    if (engine::Text* label = _price.Get()) label->Value = std::to_string(price);
}

}  // namespace Tessivar::SimpleGame
