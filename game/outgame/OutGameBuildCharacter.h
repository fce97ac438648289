#pragma once
// A shop floor's manager, hired with diamonds once the floor is fully decorated; the hire is
// kept in the save record's meta section.

#include <cstdint>
#include <functional>

#include "game/data/tables/BuildData.h"

namespace game {

class OutGameBuildCharacter {
public:
    explicit OutGameBuildCharacter(const OutGameBuildProperty& prop);

    // Records the hire (payment and hire rewards come first and are the caller's). A second
    // call changes nothing; true when this call hired.
    bool Purchase();

    const OutGameBuildProperty& Prop() const { return *prop_; }
    int32_t CostDia() const { return prop_->managerCostDia; }

    bool IsPurchased = false;
    std::function<void()> onPurchase;

private:
    const OutGameBuildProperty* prop_;
};

} // namespace game
