#pragma once
// Customer quests: regulars who ask for a set of special items over several visits.

#include "game/data/tables/CustomQuestData.h"

namespace game {

class CustomerQuestManager {
public:
    explicit CustomerQuestManager(const CustomQuestData& data) : data_(data) {}

    // The rows, in table order.
    const std::vector<CustomerQuestProperty>& Props() const { return data_.properties; }

private:
    const CustomQuestData& data_;
};

} // namespace game
