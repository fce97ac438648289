/*
 * Draws one reward and carries a tap on it through to the claim. SetReward stores the line,
 * milestone number and index that name the reward, and the later questions to the pass and the
 * manager use that same key. OnTap checks the manager's rules and, for the paid line of an ad
 * pass, waits for the ad before ReceiveReward claims and redraws.
 */
#include "game/passes/UIPassCellItem.h"

#include "engine/ui/Button.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/data/StringUtil.h"
#include "game/orders/OrderArt.h"
#include "game/passes/IPassStore.h"
#include "game/passes/PassManager.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIScrollViewButtonEvent.h"

namespace game {

void UIPassCellItem::SetReward(PassManager& manager, Pass& pass, int32_t line, int32_t cellNum,
                               int32_t rewardIdx, const PassRewardProperty::RewardInfo& reward) {
    manager_ = &manager;
    pass_ = &pass;
    line_ = line;
    cellNum_ = cellNum;
    rewardIdx_ = rewardIdx;
    if (imgItem) {
        imgItem->SetSprite(GameResLoader::Item(reward.type, reward.val));
    }
    if (txtQty) {
        txtQty->SetText(StringUtil::ToCurrencyUnit(static_cast<int64_t>(reward.qty)));
    }
    // Comes last, because the marks are looked up with the fields stored above.
    UpdateUI();
}

void UIPassCellItem::UpdateUI() {
    if (!pass_) {
        return;
    }
    if (goCompleteMark) {
        goCompleteMark->SetActive(pass_->IsReceivedReward(line_, cellNum_, rewardIdx_));
    }
    if (goLock) {
        // The lock belongs to the paid line of an IAP pass that is not active. An ad pass's paid
        // line shows no lock, as its rewards are opened one by one through ads.
        goLock->SetActive(line_ == Pass::kPaid && pass_->Prop().paidType == PaidType::IAP &&
                          !pass_->HasActivePass());
    }
}

bool UIPassCellItem::IsReceivePossible() const {
    return manager_ && pass_ && manager_->CanClaim(*pass_, line_, cellNum_, rewardIdx_);
}

void UIPassCellItem::OnTap() {
    // A second tap while an ad is pending, or a tap during a scroll, must not claim.
    // IsReceivePossible comes last, after the pointers it needs have been checked.
    if (!manager_ || !pass_ || waitingAd_ || UIScrollViewButtonEvent::scrolling() ||
        !IsReceivePossible()) {
        return;
    }
    if (line_ == Pass::kPaid && pass_->Prop().paidType == PaidType::Ad) {
        auto* store = IPassStore::Current();
        if (!store) {
            return;
        }
        // Set before the ad is requested, so a callback that comes at once clears it; the other
        // order would leave the item blocked.
        waitingAd_ = true;
        // The ad can outlast this item, so both callbacks test the reference before touching it.
        engine::Ref<UIPassCellItem> self(this);
        // Paid only once the ad reports its reward; a failed or closed ad pays nothing and
        // leaves the reward ready for another try.
        store->ShowRewardedAd(
            [self] {
                if (self) {
                    self->waitingAd_ = false;
                    self->ReceiveReward();
                }
            },
            [self] {
                if (self) {
                    self->waitingAd_ = false;
                }
            });
        return;
    }
    ReceiveReward();
}

void UIPassCellItem::ReceiveReward() {
    waitingAd_ = false;
    if (!manager_ || !pass_) {
        return;
    }
    GameLog::UseContent("pass_reward_receive");
    // Claim's outcome is not examined here; UpdateUI asks the pass again, so the received mark
    // appears only if the pass records the reward. The item's position goes along as the place the
    // reward comes from.
    manager_->Claim(*pass_, line_, cellNum_, rewardIdx_, transform().position());
    UpdateUI();
}

UIPassCellItem* UIPassCellItem::Build(engine::Transform* parent, engine::Vec2 position) {
    // Layout: a square reward button with the quantity under the icon; the received mark and
    // the lock cover it.
    auto* button = OrderArt::Soften(UIFactory::Button("passItem", parent, {kSize, kSize}, position,
                                                      "", engine::Color::FromRgba8(250, 240, 222)));
    auto* item = button->gameObject().AddComponent<UIPassCellItem>();
    // A drag that starts on the reward still scrolls the rows.
    button->gameObject().AddComponent<UIScrollViewButtonEvent>();
    auto* icon = UIFactory::Rect("imgItem", &button->transform(), {56, 56}, {0, 8});
    item->imgItem = icon->AddComponent<engine::Image>();
    item->imgItem->SetPreserveAspect(true);
    // The icon and the quantity ignore touches, so a tap on them reaches the button underneath.
    item->imgItem->SetRaycastTarget(false);
    item->txtQty = UIFactory::Label("txtQty", &button->transform(), {kSize, 24}, {0, -30}, "", 18);
    item->txtQty->SetRaycastTarget(false);
    auto* done = UIFactory::Rect("goCompleteMark", &button->transform(), {kSize, kSize});
    UIFactory::Panel(done, engine::Color::FromRgba8(60, 52, 46, 140), OrderArt::kPanel);
    UIFactory::Label("check", &done->transform(), {kSize, kSize}, {}, "", 44,
                     engine::Color::White())
        ->SetText("\u2713");
    item->goCompleteMark = done;
    auto* lock = UIFactory::Rect("goLock", &button->transform(), {kSize, kSize});
    UIFactory::Panel(lock, engine::Color::FromRgba8(150, 140, 130, 170), OrderArt::kPanel);
    UIFactory::Label("txtLock", &lock->transform(), {kSize, 30}, {}, "season_pass_lock", 18,
                     engine::Color::White());
    item->goLock = lock;
    // Both covers start hidden, since the item has no pass yet and UpdateUI returns early until
    // SetReward gives it one.
    done->SetActive(false);
    lock->SetActive(false);
    item->click_ = UIFactory::OnClick(button, item, &UIPassCellItem::OnTap);
    return item;
}

} // namespace game
