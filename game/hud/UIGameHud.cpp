/*
 * Builds the heads-up display in code and keeps it in step with the player's saved record. Build
 * lays out the bar, counters, badges and pointers and wires the taps; enabling the finished object
 * then starts the pointer checks, number monitors and event subscriptions, and disabling it drops
 * the subscriptions and pointers. Numbers are polled from RecordView, while level and progress
 * changes also arrive through GameEvents. Other code asks the HUD where a kind's icon sits, so
 * that flying rewards have a target. The order of trIcons (energy, gold, dia, star) is shared by
 * Build and the lookups.
 */
#include "game/hud/UIGameHud.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/data/GameEffect.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/RecordView.h"
#include "game/data/UIChargeValueUpdater.h"
#include "game/data/UserController.h"
#include "game/data/art/GameArt.h"
#include "game/orders/UIOrderListEventCell.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UISafeArea.h"
#include "game/ui/UIViews.h"
#include "game/ui/anim/Anim_MoveXYZ.h"

namespace game {

namespace {

constexpr const char* kSource = "UIGameHud";
// The screens the HUD opens, by their registered names.
constexpr const char* kEnergyShop = "energyShop";
constexpr const char* kLevelUpReward = "levelUpReward";
constexpr const char* kShop = "shop";
constexpr float kPointerSeconds = 1;

// The bar's height and the counters' row.
constexpr float kBarHeight = 124;
constexpr float kRowY = -50;
constexpr engine::Vec2 kCounterSize{140, 54};
constexpr float kCounterGap = 8;
// Counters are placed by their centres from the bar's left edge: the first at 108 + 70 = 178, each
// next one 148 further on, giving 326, 474 and 622. The level badge ends at 54 + 40 = 94, which
// leaves 14 units before the first counter's left side at 108.
constexpr float kFirstCounterX = 108 + kCounterSize.x / 2;
constexpr float kIconSize = 46;
const engine::Color kBarColor = engine::Color::FromRgba8(246, 231, 200, 240);
const engine::Color kCounterColor = engine::Color::FromRgba8(255, 250, 240);
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);
const engine::Color kAlert = engine::Color::FromRgba8(226, 92, 72);

// The middle of a UI object's world rectangle. A null object gives the default vector, so a caller
// can't tell a missing icon from one at the origin. The object must have a RectTransform, since
// the pointer is used unchecked.
engine::Vec3 CentreOf(const engine::GameObject* go) {
    if (!go) {
        return {};
    }
    auto rect = go->transform().rectTransform()->worldRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2, 0};
}

// The shared style for the HUD's numbers. Text takes no raycasts, so a tap on a number reaches the
// button behind it.
engine::Text* CounterText(engine::Transform* parent, const char* name, engine::Vec2 size,
                          engine::Vec2 position, int fontSize) {
    auto* text = UIFactory::Rect(name, parent, size, position)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetColor(kInk);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Long amounts shrink to fit rather than spill over the next counter.
    text->SetResizeTextForBestFit(true);
    // Best fit picks a size between 13 and the requested one, so fontSize is the largest size, not
    // a fixed one, and should not be under 13.
    text->SetResizeTextMinSize(13);
    text->SetResizeTextMaxSize(fontSize);
    text->SetRaycastTarget(false);
    return text;
}

// One counter: a rounded box with the kind's icon on its left and the number beside it.
struct Counter {
    engine::GameObject* box;
    engine::GameObject* icon;
    engine::Text* text;
};

// The index sets the counter's place along the row, so two counters must not share one. Inside the
// 140-wide box the icon is centred at -70 + 26 = -44 and reaches to -21; the text is 86 wide
// around 24 and starts at -19, so the two stay clear of each other.
Counter MakeCounter(engine::Transform* bar, const char* boxName, const char* textName,
                    std::string_view iconPath, int index) {
    float x = kFirstCounterX + static_cast<float>(index) * (kCounterSize.x + kCounterGap);
    auto* box = UIFactory::Rect(boxName, bar, kCounterSize, {x, kRowY}, {0, 1});
    UIFactory::Panel(box, kCounterColor, GameArt::kHudPanelPath);
    auto* icon = UIFactory::Rect("icon", &box->transform(), {kIconSize, kIconSize},
                                 {-kCounterSize.x / 2 + 26, 0});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load(iconPath));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    // One line high, so a long amount shrinks instead of wrapping.
    auto* text = CounterText(&box->transform(), textName, {kCounterSize.x - 54, 32}, {24, 0}, 26);
    return {box, icon, text};
}

// A small bobbing "!" that draws the eye to what it sits on.
// A pointer that follows a moving target does not bob.
engine::GameObject* MakePointer(const char* name, engine::Transform* parent, engine::Vec2 at,
                                bool bob = true) {
    auto* pointer = UIFactory::Rect(name, parent, {34, 34}, at);
    UIFactory::Panel(pointer, engine::Color::FromRgba8(255, 150, 40), GameArt::kHudPanelPath);
    auto* mark = CounterText(&pointer->transform(), "mark", {30, 30}, {0, 1}, 24);
    mark->SetText("!");
    mark->SetColor(engine::Color::White());
    // Pointers start hidden; their updaters or the level checks decide when they show.
    pointer->SetActive(false);
    if (bob) {
        auto* bobbing = pointer->AddComponent<Anim_MoveXYZ>();
        bobbing->isLocalMove = true;
        bobbing->tweenType = TweenAxisType::Type_Y;
        // The bob's end is a local height worked out once, 6 above where the pointer was placed.
        // Moving a bobbing pointer later would leave this target behind.
        bobbing->targetVector = {0, pointer->transform().localPosition().y + 6, 0};
        bobbing->Duration = 0.4f;
        bobbing->EaseType = engine::Ease::InOutQuad;
    }
    return pointer;
}

// Opens a registered screen by name. With no registry or no such screen it only logs, so a button
// may be wired to a screen that a build does not register.
void OpenView(const char* name) {
    auto* views = UIViews::Instance();
    auto* view = views ? views->Find(name) : nullptr;
    if (!view) {
        engine::Log::Info(kSource, "no {} screen to open", name);
        return;
    }
    view->OpenImmediate();
}

bool HasView(const char* name) {
    auto* views = UIViews::Instance();
    return views && views->Find(name);
}

// A level with no entry in the claim map counts as not claimed, the same as an entry holding
// false.
bool RewardReceived(int level) {
    const auto& claimed = RecordView::GetLevelData().LevelReward;
    auto it = claimed.find(level);
    return it != claimed.end() && it->second;
}

// The top level, or 0 without a wallet. Callers compare it with positive levels, so 0 never passes
// for the top being reached.
int MaxLevel() {
    auto* wallet = UserController::Instance();
    return wallet ? wallet->MaxLevel() : 0;
}

// Whether the level-up reward screen has something to claim now or later: a reached level not
// claimed, or a level above it up to the top not claimed yet.
bool LevelRewardEnable() {
    if (!HasView(kLevelUpReward)) {
        return false;
    }
    // Taking the larger value keeps the player's own level in the search when the wallet is absent
    // and MaxLevel gives 0. With levels 1 to 5 claimed and a top of 30, the loop stops at level 6
    // and returns true, so a player with nothing to claim right now still passes.
    int top = std::max(MaxLevel(), RecordView::GetLevelData().Level);
    for (int level = 1; level <= top; ++level) {
        if (!RewardReceived(level)) {
            return true;
        }
    }
    return false;
}

// The selected generator, when its battery is empty.
BoardOriginItemBehaviour* EmptyBatteryGenerator() {
    // The cast gives null both when nothing is selected and when the selected item is another
    // kind, so one test covers both. A generator hidden along with its board is ignored too.
    auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(BoardItemBehaviour::SelectedItem());
    if (!origin || !origin->Battery() || !origin->gameObject().activeInHierarchy()) {
        return nullptr;
    }
    return origin->Battery()->Count() == 0 ? origin : nullptr;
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

// The badge is found as the parent of the level number, so txtLv must stay a direct child of the
// badge.
engine::GameObject* UIGameHud::Level() const {
    auto* badge = txtLv ? txtLv->transform().parent() : nullptr;
    return badge ? &badge->gameObject() : nullptr;
}

// The cell is the holder's first child. Putting another child ahead of it would change what this
// returns and break the component lookup in EventItemCell.
engine::GameObject* UIGameHud::EventCell() const {
    if (!eventCell || eventCell->transform().childCount() == 0) {
        return nullptr;
    }
    return &eventCell->transform().GetChild(0)->gameObject();
}

// Where flying items of a kind should land. Null means that the HUD has no target for them at the
// moment, and callers must handle it.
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
        // Only while the board view shows its cell (the holder; the cell itself hides while
        // the box is empty): elsewhere the items fly to the event cell slider.
        if (eventCell && eventCell->activeInHierarchy()) {
            go = EventCell();
        }
        break;
    default:
        break;
    }
    return go ? &go->transform() : nullptr;
}

// Freezes or releases the event cell while items fly to it. A repeated call with the same state
// returns early, which keeps a second hold from replacing the count taken at the first.
void UIGameHud::HoldEventItemCell(bool hold) {
    auto* cell = EventItemCell();
    if (cell == nullptr || cell->PreventUpdateEventItem == hold) {
        return;
    }
    // The flag goes first, because both the cell's refresh below and the count monitor's getter
    // read it.
    cell->PreventUpdateEventItem = hold;
    // The count waits for the items as the wallet's numbers wait for their icons.
    heldEventCount_ = static_cast<int64_t>(RecordView::GetContentsData().EventItems.size());
    cell->UpdateEventItemCell();
}

UIOrderListEventCell* UIGameHud::EventItemCell() const {
    auto* go = EventCell();
    return go ? go->GetComponent<UIOrderListEventCell>() : nullptr;
}

// The monitor behind a wallet number. Null for kinds without one, and for every kind until
// OnEnable has first run.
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
    targets_ = WalletLinks::Get().SetTargets(this);

    // The level pointer leads to the level-up reward screen; without one it stays hidden.
    if (HasView(kLevelUpReward)) {
        // The level pointer's condition needs the reward of the current level itself to be
        // unclaimed; an unclaimed level further up is not enough to show it.
        visibleLvPointer_ = std::make_unique<VisibleObjectUpdater>(
            "lv_pointer", lvPointer.get(), [] { return RecordView::GetLevelData().Level; }, 1,
            [] {
                return LevelRewardEnable() && !RewardReceived(RecordView::GetLevelData().Level);
            });
    } else if (lvPointer) {
        lvPointer->SetActive(false);
    }
    energyPointer_ = std::make_unique<VisibleObjectUpdater>(
        "energy_pointer", energyChargePointer.get(), nullptr, 0,
        [] { return RecordView::GetAssetData().Energy == 0; });
    // The same selection test that places the pointer in UpdateBatteryPointer decides here whether
    // it shows, so the two agree on which generator is meant.
    batteryPointer_ = std::make_unique<VisibleObjectUpdater>(
        "battery_pointer", batteryChargePointer.get(), nullptr, 0,
        [] { return EmptyBatteryGenerator() != nullptr; });
    for (auto* pointer : {visibleLvPointer_.get(), energyPointer_.get(), batteryPointer_.get()}) {
        // The level pointer's updater is null when its screen is not registered.
        if (pointer) {
            pointer->StartIntervalUpdate(*this, kPointerSeconds);
        }
    }

    CheckStarterPack();
    // The events below report only later changes, so the present level is drawn by hand. It must
    // follow the creation of the pointer updaters, because it confirms or updates the level
    // pointer.
    OnLevelUp(RecordView::GetLevelData().Level);
    subscriptions_ += GameEvents::OnUserLevelUp().Subscribe([this](int32_t level) {
        OnLevelUp(level);
        UpdateLevelProgress(true);
    });
    subscriptions_ +=
        GameEvents::OnSwitchInOut().Subscribe([this](GameMode mode) { SetHUD(mode); });
    subscriptions_ += GameEvents::OnLevelUpAvailable().Subscribe(
        [this](bool available) { UpdateLevelProgress(available); });

    if (settingIcon) {
        settingIcon->SetActive(true);
    }
    energyValueMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return int64_t{RecordView::GetAssetData().Energy}; }, txtEnergy.get(), "");
    goldValueMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return RecordView::GetAssetData().Gold; }, txtGold.get(), "");
    diaValueMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return RecordView::GetAssetData().Dia; }, txtDia.get(), "");
    starValueMonitor_ = std::make_unique<UITextValueUpdater>(
        [] { return RecordView::GetAssetData().Star; }, txtStar.get(), "");
    eventCountMonitor_ = std::make_unique<UITextValueUpdater>(
        [this] {
            // While the cell is held, the smaller of the real and the held count is shown. Held at
            // 4 with three items added, the record says 7 and the HUD stays at 4 until the
            // release; if items are used and the record falls to 2, it shows 2 at once.
            auto count = static_cast<int64_t>(RecordView::GetContentsData().EventItems.size());
            auto* cell = EventItemCell();
            return cell && cell->PreventUpdateEventItem ? std::min(count, heldEventCount_) : count;
        },
        txtEventCount.get(), "");
    for (auto* monitor :
         {energyValueMonitor_.get(), goldValueMonitor_.get(), diaValueMonitor_.get(),
          starValueMonitor_.get(), eventCountMonitor_.get()}) {
        monitor->StartInterval(*this);
    }
}

// Undoes what OnEnable registered. The event handlers capture this HUD, so they must not outlive
// its active time. The button handlers are kept apart in clicks_ and stay, since Build wires them
// only once.
void UIGameHud::OnDisable() {
    subscriptions_.Clear();
    targets_.Reset();
    fillTween_.Kill();
    visibleLvPointer_.reset();
    energyPointer_.reset();
    batteryPointer_.reset();
}

void UIGameHud::Start() {
    UpdateLevelProgress(false);
}

// The pack is on offer once its content is unlocked and until it is bought. A missing unlock entry
// means locked, and a missing purchase entry means not bought. The answer is returned even when
// there is no button to show.
bool UIGameHud::CheckStarterPack() {
    const auto& flags = RecordView::GetContentsData().UnLockContents;
    auto open = flags.find(UnLockContent::StarterPack);
    const auto& counts = RecordView::GetAllData().Purchase.PurchaseCount;
    auto bought = counts.find(kStarterPackSku);
    bool show =
        open != flags.end() && open->second && (bought == counts.end() || bought->second <= 0);
    if (starterPack) {
        starterPack->SetActive(show);
    }
    return show;
}

void UIGameHud::OnLevelUp(int level) {
    if (txtLv) {
        // The larger of the two levels is shown, so if the record still says 4 when the event
        // announces 5, the badge reads 5.
        txtLv->SetText(std::to_string(std::max(RecordView::GetLevelData().Level, level)));
    }
    CheckAndUpdateLvPointer();
}

// Counts from the first unclaimed level up to the given one, which equals the rewards owed when
// they are claimed in order. At level 5 with 1 and 2 claimed, the first open level is 3 and the
// result is 5 - 3 + 1 = 3. Level 0 gives 0.
int UIGameHud::LevelRewardCount(int level, const std::function<bool(int)>& received) {
    for (int first = 1; first <= level; ++first) {
        if (!received(first)) {
            return level - first + 1;
        }
    }
    return 0;
}

// Settles the level pointer, reward count and badge from the record and may open the reward
// screen.
void UIGameHud::CheckAndUpdateLvPointer() {
    int level = RecordView::GetLevelData().Level;
    if (level <= 0) {
        // The pointer starts at level 1; nothing to remember before it.
        if (lvPointer) {
            lvPointer->SetActive(false);
        }
        return;
    }
    if (level == MaxLevel()) {
        if (visibleLvPointer_) {
            visibleLvPointer_->Confirm();
        }
        return;
    }
    // Without the level-up reward screen nothing can be claimed, so the badge waits for it.
    bool screen = HasView(kLevelUpReward);
    int count = LevelRewardCount(level, RewardReceived);
    if (txtLevelReward) {
        txtLevelReward->SetText(std::to_string(count));
    }
    if (levelRewardBadge_) {
        levelRewardBadge_->SetActive(screen && count > 0);
    }
    if (!screen) {
        return;
    }
    if (visibleLvPointer_) {
        if (count == 0 || !LevelRewardEnable()) {
            visibleLvPointer_->Confirm();
        } else {
            visibleLvPointer_->UpdateValue();
        }
    }
    // A new player is taken straight to the first reward. Until the level 1 claim is recorded,
    // each run of this method opens the screen, including the one from OnEnable.
    if (level == 1 && count > 0) {
        OpenView(kLevelUpReward);
    }
}

// Moves the experience bar to the wallet's current share. The argument is ignored; the values are
// read afresh on each call.
void UIGameHud::UpdateLevelProgress(bool) {
    auto* wallet = UserController::Instance();
    if (!wallet || !lvProgress) {
        return;
    }
    // At least 1, so a needed amount of zero can't divide by zero. The share is capped as well:
    // 150 of 100 gives 1, not 1.5.
    int64_t needed = std::max<int64_t>(1, wallet->MaxExp());
    float progress = std::min(1.f, static_cast<float>(static_cast<double>(wallet->CurrentExp()) /
                                                      static_cast<double>(needed)));
    // Two running tweens would both write the same fill, so the old one goes before a new one is
    // built.
    fillTween_.Kill();
    // The tween's functions hold their own reference and test it on each use, rather than reaching
    // through the HUD.
    engine::Ref<engine::Image> fill = lvProgress;
    auto get = [fill] { return fill ? fill->fillAmount() : 0.f; };
    auto set = [fill](float v) {
        if (fill) {
            fill->SetFillAmount(v);
        }
    };
    fillTween_ = engine::Tweens::Sequence();
    // A gain is recognised only by the share being lower than the last one. From 0.8 to 50 of 200,
    // the bar runs to 1, drops to 0 and climbs to 0.25. Several levels at once still give a single
    // wrap.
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
    // This stores the share aimed for, not the one drawn, so the next call compares against the
    // goal even when it cuts this tween short.
    shownFill_ = progress;
}

// Index 0 is the energy counter and 1 the level badge, as wired in Build; other values do nothing.
// The badge does not respond before level 1, nor at the top level once its reward is claimed.
void UIGameHud::OnClickHud(int idx) {
    if (idx == 0) {
        OpenView(kEnergyShop);
        return;
    }
    if (idx != 1) {
        return;
    }
    int level = RecordView::GetLevelData().Level;
    if (level <= 0 || (level == MaxLevel() && RewardReceived(level))) {
        return;
    }
    OpenView(kLevelUpReward);
}

// The shop opens only once its content is unlocked; a missing entry counts as locked.
void UIGameHud::OnClickDia() {
    const auto& flags = RecordView::GetContentsData().UnLockContents;
    auto open = flags.find(UnLockContent::Shop);
    if (open != flags.end() && open->second) {
        OpenView(kShop);
    }
}

void UIGameHud::SetHUD(GameMode) {
    if (settingIcon) {
        settingIcon->SetActive(true);
    }
}

void UIGameHud::Update() {
    UpdateEnergy();
    UpdateBatteryPointer();
}

// Runs every frame and switches between the number and the unlimited badge, which share one place
// in the counter.
void UIGameHud::UpdateEnergy() {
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
    // The countdown needs a charge that is not full and already has a time text, so an empty box
    // never appears.
    bool showCountdown = !unlimited && charge && !charge->IsFull && !charge->RemainTimeStr.empty();
    if (goEnergyCharge_) {
        goEnergyCharge_->SetActive(showCountdown);
    }
    if (unlimited) {
        // The IsStop tests limit Stop and Resume to the moment the state changes, though this code
        // runs each frame.
        if (energyValueMonitor_ && !energyValueMonitor_->IsStop()) {
            energyValueMonitor_->Stop();
        }
        return;
    }
    if (energyValueMonitor_ && energyValueMonitor_->IsStop()) {
        energyValueMonitor_->Resume(0);
    }
    // The text is compared first, so it is set only when the countdown's wording changes.
    if (showCountdown && txtHeartChargeTime &&
        txtHeartChargeTime->text() != charge->RemainTimeStr) {
        txtHeartChargeTime->SetText(charge->RemainTimeStr);
    }
}

void UIGameHud::UpdateBatteryPointer() {
    if (!batteryChargePointer || !batteryChargePointer->activeSelf()) {
        return;
    }
    // The pointer follows the generator it points at, just above it.
    auto* origin = EmptyBatteryGenerator();
    // With no empty generator selected, the pointer stays where it was; hiding it is its updater's
    // job.
    if (!origin) {
        return;
    }
    auto at = GameEffect::WorldToScreen(origin->transform().position());
    auto* rt = batteryChargePointer->transform().rectTransform();
    auto* parent = batteryChargePointer->transform().parent();
    auto* parentRect = parent ? parent->rectTransform() : nullptr;
    if (!rt || !parentRect) {
        return;
    }
    auto area = parentRect->worldRect();
    // The parent's corner is subtracted because the pointer is anchored to the lower left, and 52
    // lifts it above the generator. A generator at (500, 300) under a parent whose corner is (0,
    // 40) puts the pointer at (500, 312).
    rt->SetAnchoredPosition({at.x - area.x, at.y - area.y + 52});
}

UIGameHud* UIGameHud::Build(engine::Transform* parent, const Places& places) {
    auto* root = engine::GameObject::CreateUI("UIGameHud", parent);
    // The object stays inactive while it is assembled, because OnEnable binds the updaters and
    // monitors to parts that are only set further down.
    root->SetActive(false);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    auto* hud = root->AddComponent<UIGameHud>();
    // The bar and the side columns keep clear of a notch.
    root->AddComponent<UISafeArea>();

    // The bar along the top edge.
    auto* bar = UIFactory::Rect("topBar", &root->transform(), {0, kBarHeight}, {0, -kBarHeight / 2},
                                {0.5f, 1});
    auto& barRect = *bar->transform().rectTransform();
    // Anchored to both top corners with a width delta of 0, the bar follows the screen's width and
    // keeps its fixed height.
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetSizeDelta({0, kBarHeight});
    UIFactory::Panel(bar, kBarColor, GameArt::kHudPanelPath);

    // The level badge with its number and reward count, and the experience fill beneath it.
    auto* badge = UIFactory::Rect("Level", &bar->transform(), {80, 80}, {54, -50}, {0, 1});
    auto* badgeImage =
        UIFactory::Panel(badge, engine::Color::FromRgba8(122, 170, 220), GameArt::kHudPanelPath);
    auto* badgeButton = badge->AddComponent<engine::Button>();
    badgeButton->SetTargetGraphic(badgeImage);
    hud->clicks_ += badgeButton->onClick.Subscribe([hud] { hud->OnClickHud(1); });
    hud->txtLv = CounterText(&badge->transform(), "txtLv", {76, 60}, {0, 0}, 38);
    hud->txtLv->SetColor(engine::Color::White());
    auto* rewardBadge = UIFactory::Rect("levelReward", &badge->transform(), {34, 34}, {34, 32});
    UIFactory::Panel(rewardBadge, kAlert, GameArt::kHudPanelPath);
    hud->txtLevelReward =
        CounterText(&rewardBadge->transform(), "txtLevelReward", {32, 30}, {0, 0}, 20);
    hud->txtLevelReward->SetColor(engine::Color::White());
    rewardBadge->SetActive(false);
    hud->levelRewardBadge_ = rewardBadge;
    hud->lvPointer = MakePointer("lvPointer", &badge->transform(), {-34, -30});
    auto* track = UIFactory::Rect("lvTrack", &bar->transform(), {80, 12}, {54, -104}, {0, 1});
    UIFactory::Panel(track, engine::Color::FromRgba8(214, 196, 170), GameArt::kHudPanelPath);
    auto* fillGo = UIFactory::Fill("lvProgress", &track->transform(), {2, 2}, {-2, -2});
    auto* fill = fillGo->AddComponent<engine::Image>();
    fill->SetColor(engine::Color::FromRgba8(120, 196, 110));
    // Filled horizontally, the image shows the share given by its fill amount, which is what
    // UpdateLevelProgress animates.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    hud->lvProgress = fill;

    // Energy, with the unlimited badge in the number's place and the countdown below.
    auto energy = MakeCounter(&bar->transform(), "Energy", "txtEnergy", GameResLoader::kEnergy, 0);
    // The slot numbers must match the position getters and TargetIcon: 0 energy, 1 gold, 2 dia, 3
    // star.
    hud->trIcons[0] = energy.icon;
    hud->txtEnergy = energy.text;
    auto* energyButton = energy.box->AddComponent<engine::Button>();
    energyButton->SetTargetGraphic(energy.box->GetComponent<engine::Image>());
    hud->clicks_ += energyButton->onClick.Subscribe([hud] { hud->OnClickHud(0); });
    auto* unlimited =
        CounterText(&energy.box->transform(), "goEnergyUnlimited", {80, 44}, {24, 0}, 34);
    unlimited->SetText("\u221e");
    unlimited->gameObject().SetActive(false);
    hud->goEnergyUnlimited = &unlimited->gameObject();
    auto* countdownBox =
        UIFactory::Rect("goEnergyCharge", &energy.box->transform(), {96, 30}, {16, -42});
    UIFactory::Panel(countdownBox, engine::Color::FromRgba8(226, 120, 96), GameArt::kHudPanelPath);
    hud->txtHeartChargeTime =
        CounterText(&countdownBox->transform(), "txtHeartChargeTime", {90, 28}, {0, 0}, 20);
    hud->txtHeartChargeTime->SetColor(engine::Color::White());
    countdownBox->SetActive(false);
    hud->goEnergyCharge_ = countdownBox;
    hud->energyChargePointer =
        MakePointer("energyChargePointer", &energy.box->transform(), {-kCounterSize.x / 2 + 4, 24});

    auto gold = MakeCounter(&bar->transform(), "Gold", "txtGold", GameResLoader::kGold, 1);
    hud->trIcons[1] = gold.icon;
    hud->txtGold = gold.text;
    auto dia = MakeCounter(&bar->transform(), "Dia", "txtDia", GameResLoader::kDia, 2);
    hud->trIcons[2] = dia.icon;
    hud->txtDia = dia.text;
    auto* diaButton = dia.box->AddComponent<engine::Button>();
    diaButton->SetTargetGraphic(dia.box->GetComponent<engine::Image>());
    hud->clicks_ += diaButton->onClick.Subscribe([hud] { hud->OnClickDia(); });
    auto star = MakeCounter(&bar->transform(), "Star", "txtStar", GameResLoader::kStar, 3);
    hud->trIcons[3] = star.icon;
    hud->txtStar = star.text;

    // The starter pack's button heads the offers' column, shown while the pack is on offer.
    auto* packParent = places.starterPackColumn ? places.starterPackColumn : &root->transform();
    auto* pack = UIFactory::Rect("starterPack", packParent, {84, 84});
    pack->transform().SetAsFirstSibling();
    auto* packImage = UIFactory::Panel(pack, kCounterColor, GameArt::kHudPanelPath);
    // The icon over the countdown, which the offer's countdown adds at the button's foot.
    auto* packIcon = UIFactory::Rect("icon", &pack->transform(), {52, 52}, {0, 10});
    auto* packIconImage = packIcon->AddComponent<engine::Image>();
    packIconImage->SetSprite(GameResLoader::DailyBonus());
    packIconImage->SetPreserveAspect(true);
    packIconImage->SetRaycastTarget(false);
    auto* packButton = pack->AddComponent<engine::Button>();
    packButton->SetTargetGraphic(packImage);
    hud->clicks_ += packButton->onClick.Subscribe([] { OpenView("starterPack"); });
    // Hidden until CheckStarterPack, run from OnEnable, decides whether the pack is on offer.
    pack->SetActive(false);
    hud->starterPack = pack;

    // The battery pointer moves over the selected generator while it shows.
    auto* pointers = UIFactory::Fill("pointers", &root->transform());
    hud->batteryChargePointer =
        MakePointer("batteryChargePointer", &pointers->transform(), {}, false);
    auto& batteryRect = *hud->batteryChargePointer->transform().rectTransform();
    // Both anchors at the lower left make the anchored position an offset from the parent's
    // corner, the form that UpdateBatteryPointer calculates.
    batteryRect.SetAnchors({0, 0}, {0, 0});

    // The event cell is optional and belongs to the caller's layout. Its count is looked up by
    // path, so renaming either object there leaves txtEventCount unset.
    if (places.eventCell) {
        hud->eventCell = places.eventCell;
        if (auto* count = places.eventCell->transform().Find("EventCell/txtEventCount")) {
            hud->txtEventCount = count->gameObject().GetComponent<engine::Text>();
        }
    }
    // Activation comes last, when every part that OnEnable reads is in place.
    root->SetActive(true);
    return hud;
}

} // namespace game
