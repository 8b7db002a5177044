#pragma once

#include <algorithm>
#include <vector>

namespace Tessivar::SimpleGame {

// One fruit's price table, read at its current level.
struct MarketItemSettings {
    int PriceLevel = 0;
    std::vector<int> _prices;

    // A level past the table keeps its last entry; an empty table sells for nothing.
    int Price() const {
        if (_prices.empty()) return 0;
        return _prices[std::clamp(PriceLevel, 0, static_cast<int>(_prices.size()) - 1)];
    }
};

}  // namespace Tessivar::SimpleGame
