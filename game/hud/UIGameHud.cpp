#include "game/hud/UIGameHud.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/art/GameArt.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// Above the board, below the screens.
constexpr int kSortingOrder = 100;
constexpr float kBarTop = -62;
constexpr engine::Vec2 kCounterSize{132, 56};
constexpr float kIconSize = 46;
const engine::Color kBarColor = engine::Color::FromRgba8(246, 231, 200, 240);
const engine::Color kCounterColor = engine::Color::FromRgba8(255, 250, 240);
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);

engine::Vec3 CentreOf(const engine::GameObject* go) {
    if (!go) {
        return {};
    }
    auto rect = go->transform().rectTransform()->worldRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2, 0};
}

engine::Text* CounterText(engine::Transform* parent, const char* name, engine::Vec2 size,
                          engine::Vec2 position, int fontSize) {
    auto* text = UIFactory::Rect(name, parent, size, position)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetColor(kInk);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

// One counter: a rounded box with the kind's icon on its left and the number beside it.
struct Counter {
    engine::GameObject* box;
    engine::GameObject* icon;
    engine::Text* text;
};

Counter MakeCounter(engine::Transform* bar, const char* boxName, const char* textName,
                    std::string_view iconPath, float x) {
    auto* box = UIFactory::Rect(boxName, bar, kCounterSize, {x, kBarTop}, {0, 1});
    UIFactory::Panel(box, kCounterColor, GameArt::kHudPanelPath);
    auto* icon = UIFactory::Rect("icon", &box->transform(), {kIconSize, kIconSize},
                                 {-kCounterSize.x / 2 + 26, 0});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load(iconPath));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    auto* text = CounterText(&box->transform(), textName, {kCounterSize.x - 52, 44}, {24, 0}, 26);
    return {box, icon, text};
}

} // namespace

engine::Vec3 UIGameHud::GetEnergyPos() const {
    return CentreOf(trIcons[0].get());
}

engine::Vec3 UIGameHud::GetGoldPos() const {
    return CentreOf(trIcons[1].get());
}

engine::Vec3 UIGameHud::GetDiaPos() const {
    return CentreOf(trIcons[2].get());
}

engine::GameObject* UIGameHud::Level() const {
    auto* badge = txtLv ? txtLv->transform().parent() : nullptr;
    return badge ? &badge->gameObject() : nullptr;
}

engine::GameObject* UIGameHud::EventCell() const {
    if (!eventCell || eventCell->transform().childCount() == 0) {
        return nullptr;
    }
    return &eventCell->transform().GetChild(0)->gameObject();
}

engine::Transform* UIGameHud::TargetIcon(ItemType type) {
    engine::GameObject* go = nullptr;
    switch (type) {
    case ItemType::Energy:
        go = trIcons[0].get();
        break;
    case ItemType::Gold:
        go = trIcons[1].get();
        break;
    case ItemType::Dia:
        go = trIcons[2].get();
        break;
    case ItemType::Star:
        go = trIcons[3].get();
        break;
    case ItemType::Exp:
        go = Level();
        break;
    case ItemType::BoardItem:
        go = EventCell();
        break;
    default:
        break;
    }
    return go ? &go->transform() : nullptr;
}

UITextValueUpdater* UIGameHud::Monitor(ItemType type) {
    switch (type) {
    case ItemType::Energy:
        return energyValueMonitor_.get();
    case ItemType::Gold:
        return goldValueMonitor_.get();
    case ItemType::Dia:
        return diaValueMonitor_.get();
    case ItemType::Star:
        return starValueMonitor_.get();
    default:
        return nullptr;
    }
}

void UIGameHud::OnEnable() {
    OnLevelUp(UserAPI::GetLevelData().Level);
    subscriptions_ += GameEvents::OnUserLevelUp().Subscribe([this](int32_t level) {
        OnLevelUp(level);
        UpdateLevelProgress(true);
    });
    subscriptions_ += GameEvents::OnLevelUpAvailable().Subscribe(
        [this](bool available) { UpdateLevelProgress(available); });
    targets_ = WalletLinks::Get().SetTargets(this);

    energyValueMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return int64_t{UserAPI::GetAssetData().Energy}; }, txtEnergy.get(), "");
    goldValueMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return UserAPI::GetAssetData().Gold; }, txtGold.get(), "");
    diaValueMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return UserAPI::GetAssetData().Dia; }, txtDia.get(), "");
    starValueMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return UserAPI::GetAssetData().Star; }, txtStar.get(), "");
    eventCountMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return static_cast<int64_t>(UserAPI::GetContentsData().EventItems.size()); },
        txtEventCount.get(), "");
    for (auto* monitor :
         {energyValueMonitor_.get(), goldValueMonitor_.get(), diaValueMonitor_.get(),
          starValueMonitor_.get(), eventCountMonitor_.get()}) {
        monitor->StartInterval(*this);
    }
}

void UIGameHud::OnDisable() {
    subscriptions_.Clear();
    targets_.Reset();
    fillTween_.Kill();
}

void UIGameHud::Start() {
    UpdateLevelProgress(false);
}

void UIGameHud::OnLevelUp(int level) {
    if (txtLv) {
        txtLv->SetText(std::to_string(std::max(UserAPI::GetLevelData().Level, level)));
    }
}

void UIGameHud::UpdateLevelProgress(bool) {
    auto* wallet = UserController::Instance();
    if (!wallet || !lvProgress) {
        return;
    }
    int64_t needed = std::max<int64_t>(1, wallet->MaxExp());
    float progress =
        std::min(1.f, static_cast<float>(wallet->CurrentExp()) / static_cast<float>(needed));
    fillTween_.Kill();
    engine::Ref<engine::Image> fill = lvProgress;
    auto get = [fill] { return fill ? fill->fillAmount() : 0.f; };
    auto set = [fill](float v) {
        if (fill) {
            fill->SetFillAmount(v);
        }
    };
    fillTween_ = engine::Tweens::Sequence();
    if (progress < shownFill_) {
        // A level was gained: the bar fills up, empties, and fills to the new share.
        fillTween_.Append(engine::Tweens::To(get, set, 1.f, 0.3f).SetEase(engine::Ease::Linear))
            .AppendCallback([set] { set(0); })
            .Append(engine::Tweens::To(get, set, progress, 0.3f).SetEase(engine::Ease::OutQuad));
    } else {
        fillTween_.Append(
            engine::Tweens::To(get, set, progress, 0.5f).SetEase(engine::Ease::OutQuad));
    }
    fillTween_.SetTarget(*this);
    shownFill_ = progress;
}

void UIGameHud::Update() {
    auto* wallet = UserController::Instance();
    if (!wallet) {
        return;
    }
    bool unlimited = wallet->IsUnlimitedEnergy();
    if (goEnergyUnlimited) {
        goEnergyUnlimited->SetActive(unlimited);
    }
    if (txtEnergy) {
        txtEnergy->gameObject().SetActive(!unlimited);
    }
    auto* charge = wallet->EnergyCharge();
    bool showCountdown = !unlimited && charge && !charge->IsFull && !charge->RemainTimeStr.empty();
    if (goEnergyCharge_) {
        goEnergyCharge_->SetActive(showCountdown);
    }
    if (unlimited) {
        if (energyValueMonitor_ && !energyValueMonitor_->IsStop()) {
            energyValueMonitor_->Stop();
        }
        return;
    }
    if (energyValueMonitor_ && energyValueMonitor_->IsStop()) {
        energyValueMonitor_->Resume(0);
    }
    if (showCountdown && txtHeartChargeTime &&
        txtHeartChargeTime->text() != charge->RemainTimeStr) {
        txtHeartChargeTime->SetText(charge->RemainTimeStr);
    }
}

UIGameHud* UIGameHud::Build(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("UIGameHud", parent);
    root->SetActive(false);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    auto* hud = root->AddComponent<UIGameHud>();

    // The bar along the top edge.
    auto* bar = UIFactory::Rect("topBar", &root->transform(), {0, 124}, {0, -62}, {0.5f, 1});
    auto& barRect = *bar->transform().rectTransform();
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetSizeDelta({0, 124});
    UIFactory::Panel(bar, kBarColor, GameArt::kHudPanelPath);

    // The level badge with its number, and the experience fill beneath it.
    auto* badge = UIFactory::Rect("Level", &bar->transform(), {84, 84}, {56, -54}, {0, 1});
    UIFactory::Panel(badge, engine::Color::FromRgba8(122, 170, 220), GameArt::kHudPanelPath);
    hud->txtLv = CounterText(&badge->transform(), "txtLv", {80, 60}, {0, 0}, 38);
    hud->txtLv->SetColor(engine::Color::White());
    auto* track = UIFactory::Rect("lvTrack", &bar->transform(), {84, 12}, {56, -108}, {0, 1});
    UIFactory::Panel(track, engine::Color::FromRgba8(214, 196, 170), GameArt::kHudPanelPath);
    auto* fillGo = UIFactory::Fill("lvProgress", &track->transform(), {2, 2}, {-2, -2});
    auto* fill = fillGo->AddComponent<engine::Image>();
    fill->SetColor(engine::Color::FromRgba8(120, 196, 110));
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    hud->lvProgress = fill;

    // Energy, with the unlimited badge in the number's place and the countdown below.
    auto energy =
        MakeCounter(&bar->transform(), "Energy", "txtEnergy", GameResLoader::kEnergy, 178);
    hud->trIcons[0] = energy.icon;
    hud->txtEnergy = energy.text;
    auto* unlimited =
        CounterText(&energy.box->transform(), "goEnergyUnlimited", {80, 44}, {24, 0}, 34);
    unlimited->SetText("\u221e");
    unlimited->gameObject().SetActive(false);
    hud->goEnergyUnlimited = &unlimited->gameObject();
    auto* countdownBox =
        UIFactory::Rect("goEnergyCharge", &energy.box->transform(), {92, 30}, {20, -44});
    UIFactory::Panel(countdownBox, engine::Color::FromRgba8(226, 120, 96), GameArt::kHudPanelPath);
    hud->txtHeartChargeTime =
        CounterText(&countdownBox->transform(), "txtHeartChargeTime", {88, 28}, {0, 0}, 20);
    hud->txtHeartChargeTime->SetColor(engine::Color::White());
    countdownBox->SetActive(false);
    hud->goEnergyCharge_ = countdownBox;

    auto gold = MakeCounter(&bar->transform(), "Gold", "txtGold", GameResLoader::kGold, 322);
    hud->trIcons[1] = gold.icon;
    hud->txtGold = gold.text;
    auto dia = MakeCounter(&bar->transform(), "Dia", "txtDia", GameResLoader::kDia, 466);
    hud->trIcons[2] = dia.icon;
    hud->txtDia = dia.text;
    auto star = MakeCounter(&bar->transform(), "Star", "txtStar", GameResLoader::kStar, 610);
    hud->trIcons[3] = star.icon;
    hud->txtStar = star.text;

    // The event box's cell under the level badge: where board-item rewards land.
    auto* cellHolder =
        UIFactory::Rect("eventCell", &root->transform(), {84, 84}, {56, -176}, {0, 1});
    auto* cell = UIFactory::Rect("EventCell", &cellHolder->transform(), {84, 84});
    UIFactory::Panel(cell, kCounterColor, GameArt::kHudPanelPath);
    auto* gift = UIFactory::Rect("icon", &cell->transform(), {52, 52}, {0, 6});
    auto* giftImage = gift->AddComponent<engine::Image>();
    giftImage->SetSprite(GameResLoader::DailyBonus());
    giftImage->SetPreserveAspect(true);
    giftImage->SetRaycastTarget(false);
    hud->txtEventCount = CounterText(&cell->transform(), "txtEventCount", {80, 26}, {0, -28}, 20);
    hud->eventCell = cellHolder;

    root->SetActive(true);
    return hud;
}

} // namespace game
