#pragma once
// Offers on a sale window of their own: a start opens a 24-hour sale together with a cool-down,
// and a new sale can start only once the cool-down is over. During a sale the offer opens by
// itself at most once a day and sells its product once for good. The crazy package (energy, for
// players who never bought anything, offered by the energy shop) and the last-chance offer
// (diamonds, when the player runs short of them, with its HUD button) share this shape.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DateLifeCycle.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IPackagePopup.h"
#include "game/ui/ViewController.h"

namespace game {

class SaleWindowOffer : public ViewController, public IPackagePopup {
public:
    struct Shape {
        std::string sku;
        std::string prefix;
        int coolTimeMinutes = 0;
        int popupType = 0;
        // Only players who never bought anything.
        bool firstBuyersOnly = false;
    };
    static constexpr int kSaleMinutes = 1440;

    explicit SaleWindowOffer(Shape shape) : shape_(std::move(shape)) {}

    // Scene references.
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> leftTime;
    engine::Ref<engine::Text> purchaseCountText;
    // The HUD button hidden once the offer is bought.
    engine::Ref<engine::GameObject> hudButton;

    const Shape& shape() const { return shape_; }
    // Starts a sale when the cool-down is over and rolls the day's shown flag.
    void StartSaleDLC();
    bool CanPurchase() override;
    bool CanOpen();
    engine::TimeSpan RemainTime() const override;
    int popupType() const override { return shape_.popupType; }
    bool DailyVisit() const;
    void OnClickPurchase();
    // The sale's end, or none before the first start.
    std::optional<engine::DateTime> SaleEnd() const;

    // Builds the crazy package's and the last-chance offer's popups, hidden.
    static SaleWindowOffer* BuildCrazy(engine::Transform* parent);
    static SaleWindowOffer* BuildOnlyOneChance(engine::Transform* parent);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;
    void FixedUpdate() override;

private:
    void InitializeDlc();
    void Layout(engine::GameObject& panel, engine::Button& close);

    Shape shape_;
    std::unique_ptr<DateLifeCycle> sale_;
    std::unique_ptr<DateLifeCycle> coolTime_;
    std::unique_ptr<DateLifeCycle> popup_;
    PurchaseSlot purchase_;
    engine::SubscriptionSet clicks_;
};

class UICrazyPopup : public SaleWindowOffer {
public:
    UICrazyPopup()
        : SaleWindowOffer({.sku = "qz_crazy",
                           .prefix = "crazy_package",
                           .coolTimeMinutes = 2880,
                           .popupType = 81,
                           .firstBuyersOnly = true}) {}
};

class UIOnlyOneChance : public SaleWindowOffer {
public:
    UIOnlyOneChance()
        : SaleWindowOffer({.sku = "qz_only_one_chance",
                           .prefix = "only_one_chance",
                           .coolTimeMinutes = 4320,
                           .popupType = 11}) {}
};

// The HUD's last-chance button: while the offer can be bought it counts down each second and
// hides itself when the sale is over.
class OnlyOneChanceBtn : public engine::Component {
public:
    engine::Ref<engine::Text> remainTimer;
    engine::Ref<SaleWindowOffer> offer;

    void UpdateTime();
    static OnlyOneChanceBtn* Attach(engine::GameObject& button, SaleWindowOffer& offer);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool isUpdating_ = false;
    double untilNext_ = 0;
    engine::SubscriptionSet clicks_;
};

} // namespace game
