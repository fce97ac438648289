#include "game/root/PassStoreLink.h"

#include <memory>

#include "game/passes/EventPasses.h"
#include "game/passes/SeasonPasses.h"
#include "game/root/GameContents.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/CommandRewardAD.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/ui/Reward_Encourage.h"

namespace game {

PassStoreLink::PassStoreLink() {
    granted_ = IAPController::Instance().onGranted.Subscribe([](const std::string& sku) {
        auto* passes = SeasonPasses::Current();
        auto* contents = GameContents::Instance();
        if (passes && contents && contents->SeasonPassManager() &&
            passes->GrantProduct(sku, *contents->SeasonPassManager())) {
            return;
        }
        if (auto* events = EventPasses::Current(); events && events->GrantProduct(sku)) {
            return;
        }
        if (contents && contents->Pass()) {
            contents->Pass()->GrantProduct(sku);
        }
    });
}

void PassStoreLink::Buy(const std::string& sku, std::function<void(bool)> done) {
    auto command = std::make_shared<CommandPurchaseIAP>(sku, std::move(done));
    command->Execute();
}

std::string PassStoreLink::PriceText(const std::string& sku) {
    auto& store = InAppPurchase::GetInstance();
    if (!store.GetProduct(sku)) {
        return {};
    }
    return store.GetLocalizePrice(sku);
}

void PassStoreLink::ShowRewardedAd(std::function<void()> onReward,
                                   std::function<void()> onNoReward) {
    // The pass screens sit at the screens' sort orders; the video covers them. The point reward
    // is watched through (no skipping with the ad removal) and opens the partner's point box.
    auto play = [onReward, onNoReward](bool skip) {
        constexpr int kSortOrder = 400;
        auto reward = [onReward, skip] {
            if (onReward) {
                onReward();
            }
            if (auto* partner = skip ? nullptr : IPartnerRewards::Current()) {
                partner->OpenPointBox();
            }
        };
        auto command = CommandRewardAD::PaidOrNot(CommandRewardAD::ADType::Max, reward, onNoReward);
        command->Execute(kSortOrder, {}, skip);
    };
    // A player signed in to the partner's points chooses first; a close of the choice is an ad
    // not watched.
    if (Reward_Encourage::UseEncourage() &&
        Reward_Encourage::Open([play] { play(false); }, [play] { play(true); }, onNoReward)) {
        return;
    }
    play(true);
}

} // namespace game
