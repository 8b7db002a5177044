/*
 * Wraps a text label so that its users can hand over a whole number as the price.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Tessivar::SimpleGame {

// A price label.
class PriceItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _price;

    void SetPrice(int price);
};

}  // namespace Tessivar::SimpleGame
