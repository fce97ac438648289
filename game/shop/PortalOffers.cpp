/*
 * Runs three kinds of portal offer: a pack popup that follows a chain of products, shop cells that
 * sell a single product, and a start popup that gives an item when it opens. The popups guard
 * against showing again with OfferRecords flags that are written once the view has opened, not
 * when it is asked to open. The pack can be opened by the pot or by its own closing, and both go
 * through CanOpen, which picks the product first. The start popup either opens directly or hangs
 * itself on the end of a cutscene.
 */
#include "game/shop/PortalOffers.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/data/IAP_Data.h"
#include "game/data/RecordView.h"
#include "game/data/WalletLinks.h"
#include "game/data/art/GameArt.h"
#include "game/outgame/Cutscene.h"
#include "game/outgame/UICutscene.h"
#include "game/shop/CommandPurchaseIAP.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/OfferRecords.h"
#include "game/shop/ShopPanels.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
constexpr const char* kSource = "PortalOffers";
constexpr int32_t kPortalCutscene = 1000;
constexpr int kCutsceneDelayMs = 400;
} // namespace

// The portal pack

bool UIMagicPortalPack::IsPopupShown() const {
    // The key contains the current sku, so each product of the chain has its own flag, and moving
    // to the next product starts with an unset one.
    return OfferRecords::Flag("popup/" + sku);
}

void UIMagicPortalPack::SetPopupShown(bool value) {
    OfferRecords::SetFlag("popup/" + sku, value);
}

bool UIMagicPortalPack::IsBought(int value) const {
    // With sku "qz_portal_1", -1 checks "qz_portal_1" and 2 checks "qz_portal_2", whatever the
    // pack currently shows.
    const std::string product = value == -1 ? sku : fmt::format("qz_portal_{}", value);
    auto& catalogue = IAPController::Instance();
    const auto* row = catalogue.GetIAP(product);
    // A product without a row or without a positive limit never counts as bought.
    if (row == nullptr || row->purchaseLimit <= 0) {
        return false;
    }
    return catalogue.GetPurchaseCount(product) >= row->purchaseLimit;
}

bool UIMagicPortalPack::CanOpen(int value) {
    // Must come first: SetIAP may change sku, and both the shown flag and the -1 case of IsBought
    // read it. For a pot level the flag is still that of sku, while the purchase count is that of
    // the numbered product.
    SetIAP(sku);
    return !IsPopupShown() && !IsBought(value);
}

void UIMagicPortalPack::OnClose() {
    // A purchase moved the chain on: the next product shows once, marked when it opens.
    if (!CanOpen(-1)) {
        return;
    }
    engine::Ref<UIMagicPortalPack> self(this);
    // Marking on open keeps the offer available if the view never gets to open. The mark also ends
    // the loop: when this product is closed unbought, CanOpen fails and the pack stays shut.
    onDidOpen = [self] {
        if (self) {
            self->SetPopupShown(true);
        }
    };
    Open();
}

void UIMagicPortalPack::OfferFromPot(int potLevel) {
    auto* views = UIViews::Instance();
    auto* pack = views ? views->Get<UIMagicPortalPack>("magicPortalPack") : nullptr;
    // isOpen() is tested before CanOpen because CanOpen calls SetIAP, which could switch the
    // product under a player who is looking at the pack.
    if (pack == nullptr || pack->isOpen() || !pack->CanOpen(potLevel)) {
        return;
    }
    engine::Ref<UIMagicPortalPack> self(pack);
    pack->onDidOpen = [self] {
        if (self) {
            self->SetPopupShown(true);
        }
    };
    pack->Open();
}

UIMagicPortalPack* UIMagicPortalPack::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("magicPortalPack", parent, {640, 640}, "");
    auto* view = frame.root->AddComponent<UIMagicPortalPack>();
    Layout(*view, *frame.root, *frame.panel, *frame.title, *frame.close, "qz_portal_1");
    return view;
}

// The shop's portal entries

void UIMagicPortalShop::OnEnable() {
    // An exception ends the refresh where it happens and is logged with the sku; what wasn't set
    // yet keeps its former state.
    try {
        auto& catalogue = IAPController::Instance();
        if (priceText) {
            priceText->SetText(InAppPurchase::GetInstance().GetLocalizePrice(sku));
        }
        const auto* row = catalogue.GetIAP(sku);
        if (btnState) {
            // With a limit of 3, a count of 2 leaves the button on and a count of 3 turns it off.
            // An unknown product or a limit of 0 also turns it off.
            btnState->SetInteractable(row != nullptr &&
                                      catalogue.GetPurchaseCount(sku) < row->purchaseLimit);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "{}: {}", sku, e.what());
    }
}

void UIMagicPortalShop::OnClickPurchase() {
    if (purchase_.busy()) {
        return;
    }
    engine::Ref<UIMagicPortalShop> self(this);
    // Only a successful purchase closes the shop; after a failed one the player stays there and
    // can tap again.
    purchase_.Start(sku, this, [self](bool ok) {
        if (!ok) {
            return;
        }
        auto* views = UIViews::Instance();
        if (auto* shop = views ? views->Find("shop") : nullptr) {
            shop->Close();
        }
    });
}

UIMagicPortalShop* UIMagicPortalShop::Build(engine::Transform* parent, const std::string& productId,
                                            engine::Vec2 size) {
    auto* go = UIFactory::Rect(productId, parent, size);
    UIFactory::Panel(go, engine::Color::FromRgba8(236, 222, 250), GameArt::kHudPanelPath);
    auto* cell = go->AddComponent<UIMagicPortalShop>();
    cell->sku = productId;
    UIFactory::Label("txtName", &go->transform(), {size.x - 220, 40}, {-90, 20}, "", 26)
        ->SetText(StringTables::Current().Get(fmt::format("iap_name_{}", productId)));
    // The layout follows the width: for a cell 600 wide the label gets 380 and the button sits at
    // x = 200.
    auto* button = UIFactory::Button("btnBuy", &go->transform(), {170, 70}, {size.x / 2 - 100, 0},
                                     "", engine::Color::FromRgba8(120, 190, 120));
    cell->btnState = button;
    cell->priceText = ShopPanels::LabelOf(button);
    engine::Ref<UIMagicPortalShop> self(cell);
    cell->clicks_ += button->onClick.Subscribe([self] {
        if (self) {
            self->OnClickPurchase();
        }
    });
    return cell;
}

// The portal's start popup

bool UIPortalStart::CanOpen() {
    // Level 10 qualifies, 9 does not. The log key is the one OnDidOpen sets, which is what makes
    // the popup one-time.
    return RecordView::GetLogData(logPrefix, 0) <= 0 &&
           RecordView::GetLevelData().Level >= kMinLevel;
}

void UIPortalStart::OnWillOpen() {
    // The confirm button pops in a moment after the popup, so a hurried tap reads the message.
    if (!confirmBtn) {
        return;
    }
    auto& button = confirmBtn->transform();
    // A tween left from an earlier opening would go on changing the scale after it is set to zero.
    // The new one waits 2 seconds and grows for 0.5, so the button is full size after 2.5 seconds.
    engine::Tweens::Kill(&button);
    button.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(button, 1.f, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(2.f);
}

void UIPortalStart::OnDidOpen() {
    if (auto* links = WalletLinks::TryGet(); links && links->eventBox()) {
        links->eventBox()->AddEventItem(kPortalGroup, 1);
    }
    // Set and saved as soon as the popup is open, so leaving the game without confirming doesn't
    // bring the popup and its item back.
    OfferRecords::SetFlag(logPrefix, true);
    OfferRecords::Save();
}

bool UIPortalStart::ShowInGamePopup() {
    if (!CanOpen()) {
        return false;
    }
    auto* views = UIViews::Instance();
    auto* popup = views ? views->Get<UIPortalStart>("portalStart") : nullptr;
    if (popup == nullptr || popup->isOpen()) {
        return false;
    }
    engine::Ref<UIPortalStart> held(popup);
    auto* scene = Cutscene::Find();
    auto* screen = views->Get<UICutscene>(UICutscene::kName);
    // Without a cutscene to wait for, the popup opens at once, and the arrival still counts as
    // taken.
    if (scene == nullptr || screen == nullptr || !scene->Has(kPortalCutscene)) {
        popup->Open();
        return true;
    }
    // After the portal's cutscene, keeping whatever else waits for its end.
    auto before = screen->onFinish;
    // The hook is installed before StartSequence so that the end of the sequence can't be missed.
    // CanOpen is asked again at that end, because the answer may have changed while the cutscene
    // ran.
    screen->onFinish = [held, before] {
        if (before) {
            before();
        }
        if (held && CanOpen()) {
            held->Open();
        }
    };
    scene->StartSequence(kPortalCutscene, false, kCutsceneDelayMs);
    return true;
}

UIPortalStart* UIPortalStart::Build(engine::Transform* parent) {
    auto frame = ShopPanels::Popup("portalStart", parent, {560, 520}, "portal_start_title");
    auto* view = frame.root->AddComponent<UIPortalStart>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto& p = frame.panel->transform();
    UIFactory::Label("txtMsg", &p, {480, 120}, {0, 40}, "portal_start_msg", 26);
    auto* confirm = ShopPanels::Action("btnConfirm", &p, {0, -170}, "btn_confirm");
    view->confirmBtn = &confirm->gameObject();
    engine::Ref<UIPortalStart> self(view);
    view->clicks_ += confirm->onClick.Subscribe([self] {
        if (self) {
            self->Close();
        }
    });
    // Closing and confirming do the same; the item was already handed over in OnDidOpen, so
    // neither way loses it.
    view->clicks_ += frame.close->onClick.Subscribe([self] {
        if (self) {
            self->Close();
        }
    });
    frame.root->SetActive(false);
    return view;
}

} // namespace game
