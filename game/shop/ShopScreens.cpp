#include "game/shop/ShopScreens.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/json/StateReport.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/WalletLinks.h"
#include "game/hud/InGameUI.h"
#include "game/hud/UIGameHud.h"
#include "game/shop/EnergyShop.h"
#include "game/shop/GooglePoints.h"
#include "game/shop/IAPController.h"
#include "game/shop/InAppPurchase.h"
#include "game/shop/LimitedGoods.h"
#include "game/shop/PackageBtn.h"
#include "game/shop/PurchaseDesk.h"
#include "game/shop/ShopFreeDia.h"
#include "game/shop/StarterPackCountdown.h"
#include "game/shop/UIBoardExpand.h"
#include "game/shop/UIEnergyShop.h"
#include "game/shop/UIFreeDiaGift.h"
#include "game/shop/UIGoogleReceiver.h"
#include "game/shop/UILowResource.h"
#include "game/shop/UIShop.h"
#include "game/shop/UIShopFreeDiaCell.h"
#include "game/shop/UIStarterPack.h"
#include "game/shop/UIWeeklyPackage.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/unlocks/GameUnlockContents.h"
#include "game/unlocks/OpenSequencer.h"

namespace game {

namespace {
// The double-diamond day among the building view's offers: before the ad removal (16).
constexpr int kDoubleDiaRank = 12;
} // namespace

ShopScreens::ShopScreens() = default;

ShopScreens& ShopScreens::Instance() {
    return GameRun::Current().Get<ShopScreens>();
}

void ShopScreens::Start(UIViews& views, const Settings& settings) {
    if (started_) {
        return;
    }
    started_ = true;
    auto* parent = &views.transform();
    shop_ = UIShop::Build(parent);
    views.Add("shop", shop_.get());
    if (auto* cell = shop_->FreeDiaCell()) {
        cell->placementKey = settings.freeDiaPlacement;
    }
    energyShop_ = UIEnergyShop::Build(parent);
    energyShop_->placementKey = settings.energyShopPlacement;
    views.Add("energyShop", energyShop_.get());
    offers_.lowResource = UILowResource::Build(parent);
    views.Add("lowResource", offers_.lowResource.get());
    offers_.freeDiaGift = UIFreeDiaGift::Build(parent);
    views.Add("freeDiaGift", offers_.freeDiaGift.get());
    boardExpand_ = UIBoardExpand::Build(parent);
    views.Add("boardExpand", boardExpand_.get());
    views.Add("googlePointReceiver", UIGoogleReceiver::Build(parent));
    views.Add("starterPack", UIStarterPack::Build(parent));
    doubleDia_ = UIWeeklyPackage::BuildDoubleDia(parent);
    views.Add("doubleDia", doubleDia_.get());
    WireDoubleDia();

    if (auto* links = WalletLinks::TryGet()) {
        subscriptions_ += links->SetOffers(&offers_);
    }
    engine::Ref<UIEnergyShop> energy = energyShop_;
    LimitedGoods::Instance().openEnergyShop = [energy] {
        if (energy) {
            energy->OpenImmediate();
        }
    };
    WireHud();

    // Once start-up is through, a bought row that is still locked opens, and a purchase
    // answered later than its popup waited opens it as soon as it is granted.
    engine::Ref<UIBoardExpand> expand = boardExpand_;
    subscriptions_ += GameEvents::OnCompleteInitGame().Subscribe([] {
        AttachStarterPackCountdown();
        // The unlock shows the button in the building view; once unlocked it stands on the board
        // too from the start.
        if (auto* ui = InGameUI::Instance();
            ui && ui->btnShop && GameUnlockContents::unlockShop()) {
            ui->btnShop->SetActive(true);
        }
        UIBoardExpand::EnsureRowOpen();
        // The item book reads the offer; a player who never reached the shop has none yet.
        if (GameUnlockContents::unlockShop()) {
            LimitedGoods::Instance().SetUI();
        }
    });
    subscriptions_ += GameEvents::OnInAppPurchased().Subscribe([expand](GameMode) {
        if (expand && !expand->IsPurchasing()) {
            UIBoardExpand::EnsureRowOpen();
        }
    });

    // Points-programme purchases are announced after a switch of view.
    subscriptions_ += GameEvents::OnGppPopup().Subscribe([] {
        if (!InAppPurchase::GetInstance().PurchaseStack().empty()) {
            GooglePoints().GooglePlayPointProcess();
        }
    });

    subscriptions_ += engine::StateReport::Add("shop", [this] {
        return nlohmann::ordered_json{
            {"energyShop", EnergyShop::Report()},
            {"freeDia",
             {{"count", ShopFreeDia::ReceiveCount()},
              {"waitEnd", ShopFreeDia::ReceiveFinishTimeTick()}}},
            {"freeDiaGiftTaken", UIFreeDiaGift::ReceivedFreeDia()},
            {"limitedGoods", LimitedGoods::Instance().Report()},
            {"pointsPurchasesWaiting", InAppPurchase::GetInstance().PurchaseStack().size()},
            {"offers", OffersReport()},
        };
    });
}

nlohmann::ordered_json ShopScreens::OffersReport() const {
    nlohmann::ordered_json offers = nlohmann::ordered_json::object();
    if (doubleDia_) {
        const auto left = doubleDia_->RemainTime();
        offers["doubleDia"] = {{"shown", doubleDia_->DailyVisit()},
                               {"bought", doubleDia_->DailyPurchase()},
                               {"periodLeftSeconds", left > engine::TimeSpan::Zero()
                                                         ? static_cast<int64_t>(left.TotalSeconds())
                                                         : 0}};
    }
    offers["starterPack"] = {{"unlocked", GameUnlockContents::unlockStarterPack()},
                             {"purchased", UIStarterPack::Purchased()},
                             {"remain", UIStarterPack::RemainText()}};
    return offers;
}

void ShopScreens::WireDoubleDia() {
    engine::Ref<UIWeeklyPackage> offer = doubleDia_;
    // On the building view's arrivals, among the offers and before the ad removal.
    subscriptions_ +=
        OpenSequencer::Instance().Add(OpenSequencer::Queue::Arrival,
                                      {"doubleDia", kDoubleDiaRank, [offer]() -> ViewController* {
                                           return offer && offer->CanOpen() ? offer.get() : nullptr;
                                       }});
    if (auto* ui = InGameUI::Instance(); ui && ui->btnDiaDouble) {
        PackageBtn::Attach(*ui->btnDiaDouble, *doubleDia_);
    }
    // A diamond product bought during the day pays its diamonds once more, granted before the
    // purchase command saves, so both reach the disk together.
    subscriptions_ += PurchaseDesk::Instance().OnPurchaseSuccess.Subscribe([offer](std::string id) {
        if (!offer || !IsDiamondProduct(id) || !offer->CanPurchase()) {
            return;
        }
        const auto* row = IAPController::Instance().GetIAP(id);
        if (row == nullptr || row->provideItems.empty()) {
            return;
        }
        GameItemProvider::Provide(ItemType::Dia, row->provideItems.front().qty);
        offer->SetDailyPurchase(true);
    });
}

bool ShopScreens::IsDiamondProduct(const std::string& id) {
    return id.starts_with("qz_dia_0") && !id.ends_with("_gp");
}

void ShopScreens::AttachStarterPackCountdown() {
    if (auto* ui = InGameUI::Instance(); ui && ui->hud && ui->hud->StarterPackHud()) {
        StarterPackCountdown::Attach(*ui->hud->StarterPackHud());
    }
}

void ShopScreens::WireHud() {
    AttachStarterPackCountdown();
    auto* ui = InGameUI::Instance();
    if (ui == nullptr || !ui->btnShop) {
        return;
    }
    engine::Ref<UIShop> shop = shop_;
    auto open = [shop] {
        if (shop && !shop->isOpen()) {
            shop->OpenImmediate();
        }
    };
    if (!ui->btnShop->transform().Find("txtLabel")) {
        auto* icon = UIFactory::Rect("imgIcon", &ui->btnShop->transform(), {52, 52}, {0, 10});
        auto* image = icon->AddComponent<engine::Image>();
        image->SetSprite(GameResLoader::Dia());
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        UIFactory::Label("txtLabel", &ui->btnShop->transform(), {InGameUI::kButtonSize, 26},
                         {0, -30}, "shop_title", 18);
    }
    if (auto* button = ui->btnShop->GetComponent<engine::Button>()) {
        subscriptions_ += button->onClick.Subscribe(open);
    }
    // The shop opens in the building view once the street has its first decoration; its button
    // pops in without a spotlight, which would stand in the way of the street's own guidance.
    engine::Ref<engine::GameObject> btnShop = ui->btnShop;
    GameUnlockContents::Feature feature;
    feature.flag = UnLockContent::Shop;
    feature.mode = GameMode::OutGame;
    feature.due = [] {
        const auto& floors = UserAPI::GetMetaData().BuildProcess;
        return std::any_of(floors.begin(), floors.end(), [](const auto& floor) {
            const auto& decos = floor.second.DecoItems;
            return std::any_of(decos.begin(), decos.end(),
                               [](const auto& deco) { return deco.Equipped; });
        });
    };
    feature.button = [btnShop]() -> engine::GameObject* { return btnShop.get(); };
    feature.onTap = open;
    subscriptions_ += GameUnlockContents::Instance().Register(std::move(feature));
}

} // namespace game
