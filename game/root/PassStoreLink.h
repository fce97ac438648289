#pragma once
// The passes' answer of the store: purchases through the purchase command, prices from the
// store wrapper, and every paid product's grant handed to the season passes, so a tier is set
// exactly once per purchase and saved with it (also for a purchase delivered at start-up).

#include <functional>
#include <string>

#include "engine/event/Event.h"
#include "game/passes/IPassStore.h"

namespace game {

class PassStoreLink : public IPassStore {
public:
    PassStoreLink();
    void Buy(const std::string& sku, std::function<void(bool)> done) override;
    std::string PriceText(const std::string& sku) override;
    void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward) override;

private:
    engine::Subscription granted_;
};

} // namespace game
