#pragma once
// An event box for tests of what the wallet sends to the board's box: it keeps each item put
// in, in order, and gives the last one back on a pop unless told to keep them.

#include <cstdint>
#include <utility>
#include <vector>

#include "game/data/WalletLinks.h"

namespace game_test {

struct RecordingEventBox : game::IEventBox {
    std::vector<std::pair<int32_t, int32_t>> added;
    bool givesBack = true;

    void AddEventItem(int32_t group, int32_t value) override { added.emplace_back(group, value); }
    bool PopEventItem() override {
        if (!givesBack || added.empty()) {
            return false;
        }
        added.pop_back();
        return true;
    }
};

} // namespace game_test
