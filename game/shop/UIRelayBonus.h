#pragma once
// The relay bonus: ten rewards taken one step at a time on its offer days, each step for one
// rewarded video, or every remaining step at once for one purchase of "qz_relay_bonus". The next
// step and the day it was last shown live in the save record's log store; a new offer day starts
// again at the first step. Owners of the ad removal take the steps without videos and get the
// offer on one day only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/data/IAP_Data.h"
#include "game/shop/UIWeeklyPackage.h"

namespace game {

class CommandPurchaseIAP;
class CommandRewardAD;
class UIWeeklyPackagePopupCell;

class UIRelayBonus : public UIWeeklyPackage {
public:
    static constexpr const char* kSku = "qz_relay_bonus";
    static constexpr const char* kIdxKey = "relay_bonus/bonus_idx";
    static constexpr const char* kShownDayKey = "relay_bonus/first_shown_day";
    static constexpr int kSteps = 10;
    static const std::array<const char*, kSteps> kStepItems;

    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::Text> priceText;
    std::string placementKey;
    // The street's floors a player needs.
    int minBuilds = 6;

    static bool IsAdRemoved();
    static int CurrentBonusIdx();
    static void SetCurrentBonusIdx(int idx);
    static int64_t FirstShownDay();
    static bool IsFirstShownDay();

    void UpdateDLC() override;
    bool CanPurchase() override;
    engine::TimeSpan RemainTime() const override;
    void UpdateUI();
    void OnClickVideo();
    void OnClickPurchase();
    bool IsBusy() const { return ad_ != nullptr || purchase_ != nullptr; }

    static UIRelayBonus* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;

private:
    static void GrantStep(int idx);
    // A paid purchase of the product pays every step not taken yet.
    static void PayRemainingSteps(const std::string& productId, UIRelayBonus* view);
    void Finish();

    std::vector<UIWeeklyPackagePopupCell*> cells_;
    std::shared_ptr<CommandRewardAD> ad_;
    std::shared_ptr<CommandPurchaseIAP> purchase_;
};

} // namespace game
