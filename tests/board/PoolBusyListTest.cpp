/*
 * Checks the list that lets a pool visit its shown items and find a free one. An item reports to
 * the list when shown but not when hidden, so the list has to ask the item itself whether it is
 * still in use. The results must match a plain walk of the whole pool in index order.
 */
#include "board/PoolBusyList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orbalune::test {
namespace {

// A pooled item as the board's are: shown through Show, hidden by itself or by anyone.
struct Item {
    bool shown = false;
    PoolEntry poolEntry;
    [[nodiscard]] bool IsFree() const { return !shown; }
    void Show() {
        shown = true;
        poolEntry.Shown();
    }
};

struct Pool {
    std::vector<std::unique_ptr<Item>> items;
    PoolBusyList busy;

    // Each entry keeps the address of this pool's busy list and the item's own index, so a Pool
    // must stay where it was built.
    explicit Pool(int size) {
        busy.Reserve(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            items.push_back(std::make_unique<Item>());
            items.back()->poolEntry = {&busy, i};
        }
    }
    int Index(const Item* item) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].get() == item) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    std::vector<int> Walk() {
        std::vector<int> seen;
        busy.ForEachShown(items, [&](Item& item) { seen.push_back(Index(&item)); });
        return seen;
    }
};

TEST(PoolBusyList, WalksAndFindsLikeAWalkOfTheWholePool) {
    Pool pool(8);
    EXPECT_EQ(pool.busy.FirstFree(pool.items), pool.items[0].get());
    EXPECT_FALSE(pool.busy.AnyShown(pool.items));
    // Shown out of order on purpose: the walk has to return index order, not the order of showing.
    for (const int i : {5, 0, 1, 3}) {
        pool.items[static_cast<std::size_t>(i)]->Show();
    }
    pool.items[3]->Show();  // shown twice, listed once
    EXPECT_EQ(pool.Walk(), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(pool.busy.FirstFree(pool.items), pool.items[2].get());

    // Hidden by themselves or by anyone: no longer walked, free again at once.
    pool.items[0]->shown = false;
    // Only the flag changes; the busy list is not told.
    pool.items[5]->shown = false;
    EXPECT_EQ(pool.busy.FirstFree(pool.items), pool.items[0].get());
    EXPECT_EQ(pool.Walk(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(pool.busy.AnyShown(pool.items));

    for (auto& item : pool.items) {
        item->Show();
    }
    EXPECT_EQ(pool.busy.FirstFree(pool.items), nullptr);
    EXPECT_EQ(pool.Walk().size(), 8u);
}

TEST(PoolBusyList, AnItemShownDuringAWalkIsVisitedOnlyWhenItLiesAhead) {
    Pool pool(6);
    pool.items[2]->Show();
    std::vector<int> seen;
    pool.busy.ForEachShown(pool.items, [&](Item& item) {
        seen.push_back(pool.Index(&item));
        if (&item == pool.items[2].get()) {
            pool.items[0]->Show();  // behind: next walk
            pool.items[4]->Show();  // ahead: this walk
            item.shown = false;     // hides itself as it is stepped
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{2, 4}));
    // Item 2 hid itself, and item 0, passed over before, now has its turn.
    EXPECT_EQ(pool.Walk(), (std::vector<int>{0, 4}));
}

TEST(PoolBusyList, APoolEmptiedUnderItIsWalkedAsEmpty) {
    Pool pool(3);
    pool.items[1]->Show();
    // The busy list still has index 1 noted, which now lies past the end of the vector, so it must
    // be checked against the size before use.
    pool.items.clear();
    EXPECT_TRUE(pool.Walk().empty());
    EXPECT_EQ(pool.busy.FirstFree(pool.items), nullptr);
}

}  // namespace
}  // namespace orbalune::test
