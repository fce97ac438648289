/*
 * Runs the popup that starts the fixed-order line. Build registers the hidden view under kName,
 * TryOpen opens it when IsDue agrees, and the opening hooks do the rest: OnWillOpen prepares the
 * button and OnDidOpen hands out what comes with the start. Whether that has happened is read from
 * the save record, not from the view, so it outlasts the screen.
 */
#include "game/orders/UIFixedOrderStart.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/data/WalletLinks.h"
#include "game/orders/FixedOrderManager.h"
#include "game/orders/OrderArt.h"
#include "game/orders/UIOrderList.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"

namespace game {

namespace {

// Layout: a 620 x 760 card: the title, the stall generator that arrives as the welcome item,
// two lines on the line and the confirm button at the bottom.
constexpr float kPageWidth = 620;
constexpr float kPageHeight = 760;
const auto kInk = engine::Color::FromRgba8(60, 52, 46);

} // namespace

// A missing entry and an entry set to false both read as not shown yet.
bool UIFixedOrderStart::CanOpen() {
    const auto& shown = RecordView::GetContentsData().UniquePopupOpen;
    auto it = shown.find(UnLockContent::FixedOrder);
    return it != shown.end() && it->second;
}

bool UIFixedOrderStart::IsDue() {
    // The level has to be above kLevelAbove: with 7, a player at level 7 still waits and one at
    // level 8 passes.
    if (CanOpen() || RecordView::GetLevelData().Level <= kLevelAbove) {
        return false;
    }
    if (!GameUnlockContents::IsFinishTutorial("inven") ||
        !GameUnlockContents::IsFinishTutorial("daily_bonus_track")) {
        return false;
    }
    auto* views = UIViews::Instance();
    auto* view = views ? views->Get<UIFixedOrderStart>(kName) : nullptr;
    // An unregistered popup also gives false, so after a true result TryOpen can use the registry
    // and the view without testing them again.
    return view && !view->isOpen();
}

bool UIFixedOrderStart::TryOpen() {
    if (!IsDue()) {
        return false;
    }
    UIViews::Instance()->Get<UIFixedOrderStart>(kName)->Open();
    return true;
}

void UIFixedOrderStart::OnWillOpen() {
    if (!confirmBtn) {
        return;
    }
    auto& t = confirmBtn->transform();
    // A tween left over from an earlier opening would work on the same scale, so it ends before
    // the button is set to zero. The new one waits 2 s and runs for 0.5 s, which puts the button
    // at full size after 2.5 s.
    engine::Tweens::Kill(&t);
    t.SetLocalScale({0, 0, 1});
    engine::Tweens::Scale(t, 1.f, 0.5f).SetDelay(2.f).SetEase(engine::Ease::InOutBack);
}

void UIFixedOrderStart::OnDidOpen() {
    // Shown once per save record: the flags and the welcome item come with the first opening.
    if (CanOpen()) {
        return;
    }
    // Has to follow the CanOpen test above, which would otherwise see the line as started and skip
    // the welcome item.
    FixedOrderManager::MarkStarted();
    if (auto* box = WalletLinks::Get().eventBox()) {
        box->AddEventItem(kWelcomeGroup, kWelcomeValue);
    } else {
        engine::Log::Error("UIFixedOrderStart", "no event box takes the welcome item {}_{}",
                           kWelcomeGroup, kWelcomeValue);
    }
    if (auto* bar = bar_ ? bar_() : nullptr) {
        engine::Ref<UIOrderList> held(bar);
        // The bar may still be filling its row, so the cell waits for that; the bar is tested
        // again inside because it may be gone by then.
        bar->WhenCellsBuilt([held] {
            if (held) {
                held->InitFixedOrderCell();
                held->InsertFixedOrderCell();
            }
        });
    }
    FixedOrderManager::Save();
}

void UIFixedOrderStart::OnClickConfirm() {
    Close();
}

UIFixedOrderStart* UIFixedOrderStart::Build(UIViews& views, std::function<UIOrderList*()> bar) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIFixedOrderStart>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->bar_ = std::move(bar);

    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 246, 228), OrderArt::kPanel);
    UIFactory::Label("txtTitle", &page->transform(), {kPageWidth - 60, 60},
                     {0, kPageHeight / 2 - 60}, "fixed_order_start_title", 36, kInk);
    auto* stall = UIFactory::Rect("imgStall", &page->transform(), {220, 220}, {0, 90});
    auto* picture = stall->AddComponent<engine::Image>();
    picture->SetSprite(GameResLoader::BoardItem(kWelcomeGroup, kWelcomeValue));
    picture->SetPreserveAspect(true);
    UIFactory::Label("txtDesc", &page->transform(), {kPageWidth - 80, 160}, {0, -120},
                     "fixed_order_start_desc", 24, kInk);
    view->confirmBtn = OrderArt::Soften(
        UIFactory::Button("confirmBtn", &page->transform(), {260, 80}, {0, -kPageHeight / 2 + 70},
                          "btn_confirm", engine::Color::FromRgba8(104, 176, 110)));
    view->clicks_ += UIFactory::OnClick(view->confirmBtn, view, &UIFixedOrderStart::OnClickConfirm);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
