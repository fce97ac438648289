#pragma once
// An offer that runs on chosen days of the week: its period (a day, or two when tomorrow is an
// offer day too) starts on the first check of an offer day, during which it opens by itself once
// on an arrival in the building view and can be bought until it is. Its flags live in the save
// record's log store ("<sku>/daily_visit", "<sku>/daily_purchase"), the period's end in the
// cycle section ("<sku>/popup"). The plain class is the double-diamond day, whose button leads to
// the shop's diamonds; a diamond product bought during it pays its diamonds twice.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Text.h"
#include "game/shop/IPackagePopup.h"
#include "game/ui/ViewController.h"

namespace game {

class UIWeeklyPackage : public ViewController, public IPackagePopup {
public:
    static constexpr const char* PopupKey = "/popup";

    // Settings.
    bool isTwoDay = false;
    std::string sku;
    std::vector<engine::DayOfWeek> activeDays;
    engine::Ref<engine::Text> leftTime;

    bool DailyVisit() const;
    void SetDailyVisit(bool value);
    bool DailyPurchase() const;
    void SetDailyPurchase(bool value);

    // Rolls the period over on an offer day.
    virtual void UpdateDLC();
    bool CanPurchase() override;
    bool CanOpen();
    engine::TimeSpan RemainTime() const override;
    int popupType() const override { return 15; }
    // The double-diamond popup's button: it closes and the shop opens at its diamonds.
    void OnClickDouble();

    // The double-diamond day, hidden, under the registry's root.
    static UIWeeklyPackage* BuildDoubleDia(engine::Transform* parent);

protected:
    void OnDidOpen() override;
    void FixedUpdate() override;

    bool IsOfferDay(engine::DateTime at) const;
    // A day since the player's first start.
    static bool PastFirstDay();
    // The street's opened floors; -1 while the street is not loaded.
    static int BuildCount();
    // Rolls the period over with the chosen kind; true when a new period began.
    bool RollPeriod(bool twoDay, const std::string& cycleId);
    // The period rule of the subclasses whose cycle lives under another id.
    engine::TimeSpan RemainOf(const std::string& cycleId) const;

private:
    engine::DateTime NextEnd(engine::DateTime now) const;
    std::string CycleId() const { return sku + PopupKey; }

    // The period's kind, chosen once per run when first needed.
    bool twoDayPeriod_ = false;
    bool periodChosen_ = false;

protected:
    engine::SubscriptionSet clicks_;
};

} // namespace game
