/*
 * Runs one level cell, which has two independent sides. The item side is itemProp_, set by
 * SetProp, and drives the picture, the selection frame and the reward button; SetQuestion covers
 * it with a question mark. The sale side is shopInfo_ with its price row prop_, set by
 * SetPurchase, and drives the price box. Balance and purchase events refresh the sale side between
 * those calls, and disabling the cell clears it, so the offer must be set again afterwards.
 */
#include "game/hud/UIItemCollectionCell.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/hud/ILimitedGoods.h"
#include "game/hud/ItemDiscoveries.h"
#include "game/orders/OrderArt.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

constexpr const char* kSource = "UIItemCollectionCell";
const engine::Color kCostAffordable = engine::Color::White();
const engine::Color kCostShort{1, 0, 0, 1};

bool Created(const BoardItemProperty& row) {
    return ItemDiscoveries::Discovered(row);
}

bool RewardTaken(const BoardItemProperty& row) {
    return ItemDiscoveries::RewardTaken(row);
}

} // namespace

void UIItemCollectionCell::Awake() {
    // Both balances lead to the same recolouring. Cells without an offer ignore it, as UpdateCost
    // returns early for them.
    subs_ += GameEvents::OnChangedDia().Subscribe([this](int64_t) { UpdateCost(); });
    subs_ += GameEvents::OnChangedEnergy().Subscribe([this](int64_t) { UpdateCost(); });
    subs_ += GameEvents::OnPurchase().Subscribe([this](const SavedItemInfo& info) {
        // Every cell hears every purchase, so the offer's id picks the one concerned. SetPurchase
        // then takes the new state and hides the box if it is marked purchased.
        if (shopInfo_ && shopInfo_->id == info.id) {
            SetPurchase(info);
        }
    });
}

// Drops only the offer and its price row; itemProp_ stays. Without an offer, later purchase events
// and taps on the price box have no effect.
void UIItemCollectionCell::OnDisable() {
    prop_ = nullptr;
    shopInfo_.reset();
}

// Undoes SetQuestion as well, so a cell can go from unknown to known without a separate reset. The
// sale box is left alone.
void UIItemCollectionCell::SetProp(const BoardItemProperty* row, bool select) {
    itemProp_ = row;
    if (goQuestion) {
        goQuestion->SetActive(false);
    }
    bool created = row && Created(*row);
    if (imgItem) {
        imgItem->gameObject().SetActive(true);
        imgItem->SetSprite(GameResLoader::BoardItem(row, false));
        imgItem->SetColor(created ? engine::Color::White()
                                  : engine::Color::White().WithAlpha(0.6f));
    }
    // Each selection frame belongs to the slot of the same index and shows only if that slot is
    // active. SetVisibleArrow must therefore run before SetProp, or the frame would follow the old
    // slot shape.
    for (size_t i = 0; i < goSelectSlot.size(); ++i) {
        if (goSelectSlot[i]) {
            goSelectSlot[i]->SetActive(select && goSlots[i] && goSlots[i]->activeSelf());
        }
    }
    UpdateRewardButton(created);
}

// Hides the reward button too, because itemProp_ may still hold the row of an earlier SetProp.
void UIItemCollectionCell::SetQuestion() {
    if (imgItem) {
        imgItem->gameObject().SetActive(false);
    }
    if (goQuestion) {
        goQuestion->SetActive(true);
    }
    for (auto& frame : goSelectSlot) {
        if (frame) {
            frame->SetActive(false);
        }
    }
    if (goRewardBtn) {
        goRewardBtn->SetActive(false);
    }
}

// Keeps exactly one slot background on: index 0 with the arrow to the next level, index 1 without
// it.
void UIItemCollectionCell::SetVisibleArrow(bool visible) {
    if (goSlots[0]) {
        goSlots[0]->SetActive(visible);
    }
    if (goSlots[1]) {
        goSlots[1]->SetActive(!visible);
    }
}

// The button needs all three: an item that has been made, a row to pay for, and a reward not yet
// taken.
void UIItemCollectionCell::UpdateRewardButton(bool created) {
    if (goRewardBtn) {
        goRewardBtn->SetActive(created && itemProp_ && !RewardTaken(*itemProp_));
    }
}

void UIItemCollectionCell::OnClickReward() {
    if (!itemProp_) {
        return;
    }
    GameLog::UseContent("collection_reward_receive");
    // The button is hidden before the reward is taken, so whatever TakeReward sets off already
    // finds it gone.
    if (goRewardBtn) {
        goRewardBtn->SetActive(false);
    }
    ItemDiscoveries::TakeReward(*itemProp_);
}

// The box is the parent of shopIcon, so the icon must stay a direct child of the purchase button.
engine::GameObject* UIItemCollectionCell::SaleBox() const {
    if (!shopIcon || !shopIcon->transform().parent()) {
        return nullptr;
    }
    return &shopIcon->transform().parent()->gameObject();
}

// An empty offer clears the sale side and hides the box. Otherwise the price row has to be found
// before SetShopInfo and UpdateCost run, since both get the price through Cost, which reads prop_.
void UIItemCollectionCell::SetPurchase(std::optional<SavedItemInfo> offer) {
    prop_ = nullptr;
    shopInfo_ = std::move(offer);
    if (shopInfo_) {
        // The board's rows carry the limited-goods prices.
        auto* board = BoardController::Current();
        prop_ = board ? board->Mgr().GetItemProp(shopInfo_->group, shopInfo_->value) : nullptr;
        SetShopInfo();
        UpdateCost();
    }
    // Runs for an empty offer as well, which is how a cell that is no longer for sale loses its
    // box.
    if (auto* box = SaleBox()) {
        box->SetActive(shopInfo_ && !shopInfo_->purchased);
    }
    engine::Log::Debug(kSource, "set purchase");
}

void UIItemCollectionCell::SetShopInfo() {
    if (!shopInfo_) {
        return;
    }
    if (costIcon) {
        costIcon->SetSprite(GameResLoader::IAP(
            shopInfo_->cost == SavedItemInfo::Cost::Energy ? "energy_2" : "dia_2"));
    }
    if (costText) {
        costText->SetText(std::to_string(Cost()));
    }
}

// The offer names only the currency; the amount comes from the item's row, which carries a price
// in energy and another in diamonds.
int64_t UIItemCollectionCell::Cost() const {
    if (!prop_ || !shopInfo_) {
        return 0;
    }
    return shopInfo_->cost == SavedItemInfo::Cost::Energy ? prop_->rateInfo.energyPrice
                                                          : prop_->rateInfo.diaPrice;
}

// The result is the player's balance in the offer's currency, an amount to compare with Cost and
// not a yes or no.
int64_t UIItemCollectionCell::HasProfit() const {
    const auto& asset = RecordView::GetAssetData();
    return shopInfo_ && shopInfo_->cost == SavedItemInfo::Cost::Energy ? asset.Energy : asset.Dia;
}

// An exact match counts as enough: at a price of 50, a balance of 50 shows white and 49 shows red.
void UIItemCollectionCell::UpdateCost() {
    if (!shopInfo_ || !costText) {
        return;
    }
    costText->SetColor(HasProfit() >= Cost() ? kCostAffordable : kCostShort);
}

// Checks the balance before handing the offer to the shop. When it falls short, a diamond offer is
// passed on to OnLackOfDia, while an energy offer ends here with no reaction.
void UIItemCollectionCell::OnPurchase() {
    if (!shopInfo_ || shopInfo_->purchased) {
        return;
    }
    auto* shop = ILimitedGoods::Current();
    if (HasProfit() < Cost()) {
        if (shopInfo_->cost == SavedItemInfo::Cost::Dia && shop) {
            shop->OnLackOfDia();
        }
        return;
    }
    if (!shop) {
        return;
    }
    // The offer is copied first because the reset destroys the stored one. Clearing it before the
    // call means a second tap finds no offer and returns at the top.
    SavedItemInfo offer = *shopInfo_;
    shopInfo_.reset();
    prop_ = nullptr;
    shop->OnPurchase(offer);
}

UIItemCollectionCell* UIItemCollectionCell::Build(engine::Transform* parent) {
    // Layout: a 138 x 150 slot; the picture in its upper part, the question mark in its place,
    // the arrow to the next level at the right edge, the reward badge at the top right and the
    // for-sale box along the bottom.
    constexpr engine::Vec2 kSlot{kWidth - 18, kHeight - 30};
    constexpr engine::Vec2 kPicture{96, 96};
    constexpr engine::Vec2 kReward{54, 34};
    constexpr engine::Vec2 kSale{112, 34};
    const auto kFrame = engine::Color::FromRgba8(244, 236, 222);
    const auto kSelect = engine::Color::FromRgba8(255, 196, 92);

    auto* go = UIFactory::Rect("cell", parent, {kWidth, kHeight});
    auto* cell = go->AddComponent<UIItemCollectionCell>();
    // Each frame is 10 larger than the slot both ways and shares its centre, leaving a rim of 5 on
    // every side. The index must match goSlots, as SetProp pairs them.
    for (int i = 0; i < 2; ++i) {
        auto* select = UIFactory::Rect(i == 0 ? "goSelectArrow" : "goSelectLast", &go->transform(),
                                       {kSlot.x + 10, kSlot.y + 10}, {-8, 10});
        UIFactory::Panel(select, kSelect, OrderArt::kPanel);
        cell->goSelectSlot[static_cast<size_t>(i)] = select;
    }
    for (int i = 0; i < 2; ++i) {
        auto* slot = UIFactory::Rect(i == 0 ? "goSlotArrow" : "goSlotLast", &go->transform(), kSlot,
                                     {-8, 10});
        UIFactory::Panel(slot, kFrame, OrderArt::kPanel);
        if (i == 0) {
            UIFactory::Label("txtArrow", &slot->transform(), {20, 40}, {kSlot.x / 2 + 8, 0}, "", 30,
                             engine::Color::FromRgba8(170, 150, 130))
                ->SetText("\u203A");
        }
        cell->goSlots[static_cast<size_t>(i)] = slot;
    }
    auto* picture = UIFactory::Rect("imgItem", &go->transform(), kPicture, {-8, 12});
    cell->imgItem = picture->AddComponent<engine::Image>();
    cell->imgItem->SetPreserveAspect(true);
    auto* question = UIFactory::Label("goQuestion", &go->transform(), kPicture, {-8, 12}, "", 64,
                                      engine::Color::FromRgba8(190, 176, 160));
    question->SetText("?");
    cell->goQuestion = &question->gameObject();

    auto* reward =
        OrderArt::Soften(UIFactory::Button("goRewardBtn", &go->transform(), kReward, {36, 56}, "",
                                           engine::Color::FromRgba8(120, 180, 230)));
    auto* rewardIcon = UIFactory::Rect("imgDia", &reward->transform(), {24, 24}, {-10, 0});
    rewardIcon->AddComponent<engine::Image>()->SetSprite(GameResLoader::Dia());
    if (auto* label = reward->transform().Find("txtLabel")) {
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetText("+1");
        text->SetFontSize(18);
        text->SetColor(engine::Color::White());
        label->rectTransform()->SetAnchoredPosition({12, 0});
    }
    cell->goRewardBtn = &reward->gameObject();

    auto* sale = OrderArt::Soften(UIFactory::Button("btnPurchase", &go->transform(), kSale,
                                                    {-8, -kHeight / 2 + 20}, "",
                                                    engine::Color::FromRgba8(104, 176, 110)));
    auto* costIcon = UIFactory::Rect("shopIcon", &sale->transform(), {26, 26}, {-34, 0});
    cell->costIcon = costIcon->AddComponent<engine::Image>();
    // Both references point to the same object: costIcon changes the picture, and shopIcon leads
    // SaleBox to the button around it.
    cell->shopIcon = costIcon;
    if (auto* label = sale->transform().Find("txtLabel")) {
        cell->costText = label->gameObject().GetComponent<engine::Text>();
        cell->costText->SetFontSize(20);
        label->rectTransform()->SetAnchoredPosition({14, 0});
    }
    // Stays hidden until SetPurchase brings an offer that has not been bought.
    sale->gameObject().SetActive(false);

    // Both taps are kept in subs_ beside the event subscriptions from Awake.
    cell->subs_ += UIFactory::OnClick(reward, cell, &UIItemCollectionCell::OnClickReward);
    cell->subs_ += UIFactory::OnClick(sale, cell, &UIItemCollectionCell::OnPurchase);
    // A new cell starts as an unknown level with an arrow, so it shows no empty picture before
    // SetProp is called.
    cell->SetVisibleArrow(true);
    cell->SetQuestion();
    return cell;
}

} // namespace game
