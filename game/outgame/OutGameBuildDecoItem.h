#pragma once
// One decoration of a shop floor, bought with gold. Its placed flag lives in the floor's entry
// of the save record's meta section.

#include <cstdint>
#include <functional>

namespace game {

class OutGameBuildDecoItem {
public:
    // Reads the placed flag from the floor's saved record.
    OutGameBuildDecoItem(int32_t buildId, int32_t idx, int32_t group, int32_t cost, int32_t exp);

    // Buys and places the item: false, changing nothing, when it is placed already, its group
    // is still locked, or the wallet cannot pay.
    bool Purchase();
    // Places the item in the model and the save record and tells the floor.
    void Equip();
    void SetAvailability(bool available) { IsAvailable = available; }
    // The experience of the purchase, granted when its effect has played.
    void OnPlayPurchaseEffect();

    int32_t BuildId() const { return buildId_; }

    int32_t Idx;
    int32_t Group;
    int32_t Cost;
    int32_t Exp;
    bool Equipped = false;
    bool IsAvailable;
    std::function<void(OutGameBuildDecoItem&)> onEquipped;

private:
    int32_t buildId_;
};

} // namespace game
