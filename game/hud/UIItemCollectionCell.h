#pragma once
// One level of the item book: the item's picture (full when the player has made it, faded
// when not), a question mark for a level not yet reached, the highlight of the opened level,
// the one-diamond reward for a first discovery and the for-sale box of a limited-goods offer.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SavedItemInfo.h"
#include "game/data/tables/ItemData.h"

namespace game {

class UIItemCollectionCell : public engine::Component {
public:
    // Scene references
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::GameObject> goQuestion;
    // [0] with the arrow to the next level, [1] the chain's last level.
    std::array<engine::Ref<engine::GameObject>, 2> goSlots;
    std::array<engine::Ref<engine::GameObject>, 2> goSelectSlot;
    engine::Ref<engine::Image> costIcon;
    engine::Ref<engine::Text> costText;
    // Its parent is the for-sale box with the purchase button.
    engine::Ref<engine::GameObject> shopIcon;
    engine::Ref<engine::GameObject> goRewardBtn;

    void SetProp(const BoardItemProperty* row, bool select);
    void SetQuestion();
    // The offer of this level, or none.
    void SetPurchase(std::optional<SavedItemInfo> offer);
    void SetVisibleArrow(bool visible);
    // Shown when the item was made and its discovery reward not yet claimed.
    void UpdateRewardButton(bool created);
    void UpdateCost();
    // The for-sale box's button.
    void OnPurchase();
    // The discovery reward's button: one diamond, once per item.
    void OnClickReward();

    int64_t Cost() const;
    int64_t HasProfit() const;
    const BoardItemProperty* ItemProp() const { return itemProp_; }
    const std::optional<SavedItemInfo>& ShopInfo() const { return shopInfo_; }
    bool ShowsQuestion() const { return goQuestion && goQuestion->activeSelf(); }

    // Layout
    static constexpr float kWidth = 138;
    static constexpr float kHeight = 150;
    static UIItemCollectionCell* Build(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetShopInfo();
    engine::GameObject* SaleBox() const;

    const BoardItemProperty* prop_ = nullptr;
    const BoardItemProperty* itemProp_ = nullptr;
    std::optional<SavedItemInfo> shopInfo_;
    engine::SubscriptionSet subs_;
};

} // namespace game
