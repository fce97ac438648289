#pragma once
// The limited goods: nine board items offered for currency, six for diamonds and three for
// energy, each bought once. The offer is drawn by item kind (5 generators, 33 A, 32 B, 20 C,
// 10 magic) and then by each item's drop rate, among the items that carry a limited-goods
// price; it is redrawn when its 30 minutes are over or at once for 7 diamonds. The offer is kept
// in the persistent store ("LimitedShopDiaItems", "LimitedShopEnergyItems"), the period's end in
// the save record ("LimitedShopTimer"). A purchase pays, grants the item to the event box and
// marks the offer bought in one saved step, so it is paid once and placed once. One of the run's
// instances; it answers the item book's ILimitedGoods.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "game/data/SavedItemInfo.h"
#include "game/data/tables/ItemData.h"
#include "game/hud/ILimitedGoods.h"

namespace game {

class BoardManager;

class LimitedGoods : public ILimitedGoods {
public:
    static constexpr int kDiaSlots = 6;
    static constexpr int kEnergySlots = 3;
    static constexpr int64_t kRefreshCost = 7;
    static constexpr int RefreshMinutes = 30;
    static constexpr const char* TimerKey = "LimitedShopTimer";
    static constexpr const char* DiaItemsKey = "LimitedShopDiaItems";
    static constexpr const char* EnergyItemsKey = "LimitedShopEnergyItems";

    enum class BuyResult { Bought, AlreadyBought, NotFound, Refused, NeedEnergy };

    LimitedGoods();
    static LimitedGoods& Instance();

    // Brings the offer up to date: loads it, or draws it when none is stored, the stored one
    // cannot be read or its period is over. Needs the board's item table; false without it.
    bool SetUI();
    // The current offer, diamond slots first.
    std::vector<SavedItemInfo> ShopProducts() const override { return products_; }
    const BoardItemProperty* PropOf(const SavedItemInfo& offer) const;
    int64_t PriceOf(const SavedItemInfo& offer) const;
    // Time left in the period (zero once over).
    engine::TimeSpan RemainTime() const;

    // Buys the offer with that id once: pays through the wallet, grants the item (to the event
    // box), marks it bought and saves. Energy the player does not have opens the energy shop.
    BuyResult Buy(const std::string& id);
    // The paid redraw: 7 diamonds through the wallet, a new offer and a new period; nothing
    // with fewer diamonds.
    bool OnClick();

    // The item book's answers.
    void OnPurchase(const SavedItemInfo& offer) override;
    void OnLackOfDia() override;

    // Whom the shop asks to open the energy shop.
    std::function<void()> openEnergyShop;
    // Raised after every change of the offer (a draw or a purchase).
    engine::Event<> onChanged{"LimitedGoods.onChanged"};

    // For the test driver's dump.
    nlohmann::ordered_json Report() const;

    // Picking: the item kinds in draw order with their weights.
    static const std::vector<std::pair<int, ShopType>>& ProductRate();

private:
    const BoardManager* Mgr() const;
    bool Load();
    void SetItems();
    void SaveCurrentItems();
    std::optional<SavedItemInfo> Draw(SavedItemInfo::Cost cost);
    std::vector<const BoardItemProperty*> GetProductProps(ShopType type);
    bool ValidateCanOrigin(int32_t group);
    void RestartPeriod();
    engine::DateTime PeriodEnd() const;

    std::vector<SavedItemInfo> products_;
    bool loaded_ = false;
    engine::Subscription attached_;
};

} // namespace game
