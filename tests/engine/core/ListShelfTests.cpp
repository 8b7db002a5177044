#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ListShelf.h"

namespace engine {
namespace {

struct Item {
    int value = 0;
};
using Shelf = ListShelf<Item>;

TEST(ListShelf, ALargeEnoughShelvedListIsLentAndALiveListKeepsItsItems) {
    std::vector<Item> gone;
    gone.reserve(100);
    gone.push_back({7});
    const Item* room = gone.data();
    Shelf::Give(gone);

    std::vector<Item> tooBig;
    Shelf::Take(tooBig, 200);  // nothing shelved is large enough: its own room
    EXPECT_GE(tooBig.capacity(), 200u);
    EXPECT_NE(tooBig.data(), room);

    std::vector<Item> holding{{1}, {2}};
    Shelf::Take(holding, 50);  // its items stay: it grows in place of taking a shelved list
    EXPECT_NE(holding.data(), room);
    ASSERT_EQ(holding.size(), 2u);
    EXPECT_EQ(holding[1].value, 2);

    std::vector<Item> fresh;
    Shelf::Take(fresh, 50);
    EXPECT_EQ(fresh.data(), room);
    EXPECT_TRUE(fresh.empty()) << "a lent list comes emptied";

    std::vector<Item> next;
    Shelf::Take(next, 50);  // the shelved room went to `fresh`
    EXPECT_NE(next.data(), room);
}

}  // namespace
}  // namespace engine
