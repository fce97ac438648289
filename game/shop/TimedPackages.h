#pragma once
// Two more offers on timers of their own. The luxury package is a large bundle for players who
// keep buying: it can be bought once more than three purchases were made in all, and after each
// 24-hour refresh that follows its first showing only once a further purchase was made. The
// time-sale packages sell a product between two calendar dates of the current year; they are the
// season sales, offered on the first start of a day and from their HUD buttons.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/data/DateLifeCycle.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IPackagePopup.h"
#include "game/ui/ViewController.h"

namespace game {

class UILuxuryPackage : public ViewController, public IPackagePopup {
public:
    static constexpr const char* sku = "qz_luxury";
    static constexpr const char* LastPurchaseDlc = "InAppPurchase/LastPurchase/Count";
    static constexpr const char* FirstPurchaseDlc = "InAppPurchase/FirstPurchase";
    static constexpr int kMinBuilds = 3;

    engine::Ref<engine::Text> leftTime;
    engine::Ref<engine::Text> priceText;

    void UpdateDLC();
    bool CanPurchase() override;
    bool CanOpen();
    engine::TimeSpan RemainTime() const override;
    int popupType() const override { return 15; }
    bool DailyVisit() const;
    void OnClickPurchase();

    static UILuxuryPackage* Build(engine::Transform* parent);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;
    void FixedUpdate() override;

private:
    std::unique_ptr<DateLifeCycle> popup_;
    PurchaseSlot purchase_;
    engine::SubscriptionSet clicks_;
};

class UITimeSeasonPackage : public ViewController, public IPackagePopup {
public:
    // Settings.
    std::string sku;
    std::string startDate; // "MM/dd"
    std::string endDate;   // "MM/dd"

    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> purchaseCount;
    engine::Ref<engine::Text> remainTimeText;

    engine::DateTime StartTime() const;
    engine::DateTime EndTime() const;
    bool IsSaleActive() const;
    engine::TimeSpan RemainTime() const override;
    bool CanPurchase() override;
    bool CanOpen();
    int popupType() const override { return 16; }
    void OnPurchase();
    bool PlayingVisited() const { return playingVisited_; }

    static UITimeSeasonPackage* Build(engine::Transform* parent, const std::string& name,
                                      const std::string& productId, const std::string& from,
                                      const std::string& to, const char* titleId);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;
    void FixedUpdate() override;

private:
    void UpdateTexts();

    bool playingVisited_ = false;
    PurchaseSlot purchase_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
