/*
 * Shows one work item of a floor, with its countdown and payout, and sells upgrades of its
 * ability, charge time and reward for stars. The view stores just a floor id and a work type, and
 * Item() resolves them to the live object whenever it is needed. SetBuildItem fills in the static
 * parts, UpdateUI redraws levels, prices and buttons, and FixedUpdate drives the countdown. The
 * three upgrades share one index across the widget arrays, Cost, IsMax and OnClickUpgrade. Presses
 * arrive through a throttle component on each upgrade button, and UpdateUI follows each purchase
 * so that the next press meets the new price.
 */
#include "game/outgame/UIBuildWorkItemDetail.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/data/StringUtil.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/outgame/RewindCutScene_Btn.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILocalizationRefreshHub.h"
#include "game/ui/UIThrottleButtonEvent.h"
#include "game/ui/UIViews.h"

namespace game {

using engine::Color;

namespace {

constexpr float kPageWidth = 640;
constexpr float kPageHeight = 900;
constexpr float kRowHeight = 150;
const Color kInk = Color::FromRgba8(60, 52, 46);
const Color kPage = Color::FromRgba8(255, 248, 236);
const Color kRow = Color::FromRgba8(244, 230, 206);
const Color kGreen = Color::FromRgba8(0x3F, 0xA3, 0x4D);

// Shorthand for a lookup in the current language. The result is a plain string, so labels set from
// it need SetBuildItemText to run again when the language changes.
std::string Text(std::string_view id) {
    return StringTables::Current().Get(id);
}

} // namespace

// Resolves the item anew on each call, so no pointer into the builds is kept between frames. It
// returns null without a current run or for an unknown floor. A work type other than gold yields
// the energy item.
OutGameBuildWorkItem* UIBuildWorkItemDetail::Item() const {
    auto* builds = GameRun::FindCurrent<OutGameBuilds>();
    auto* build = builds ? builds->Find(buildId_) : nullptr;
    if (build == nullptr) {
        return nullptr;
    }
    return workType_ == OutGameBuildWorkItem::kWorkTypeGold ? &build->GoldItem()
                                                            : &build->EnergyItem();
}

// Takes just the floor id and the work type from the item and does not keep the reference. Both
// are stored first because SetBuildItemText and UpdateUI find their item through them.
UIBuildWorkItemDetail& UIBuildWorkItemDetail::SetBuildItem(const OutGameBuildWorkItem& workItem) {
    buildId_ = workItem.BuildId();
    workType_ = workItem.WorkType();
    // The energy item lends the board nothing, so it has no ability row.
    if (auto* row = btnStates[kAbility] ? btnStates[kAbility]->transform().parent() : nullptr) {
        row->gameObject().SetActive(workItem.AbilityTypes != WorkItemAbility::kNone);
    }
    SetBuildItemText();
    int32_t characterId = workItem.BuildProp().characterId;
    imgCh->SetSprite(GameResLoader::Character(characterId));
    bool energy = workItem.WorkType() == OutGameBuildWorkItem::kWorkTypeEnergy;
    // The icon appears twice, beside the current payout and in the reward upgrade row, and both
    // must show the same currency.
    for (auto& icon : imgRewardItems) {
        icon->SetSprite(energy ? GameResLoader::Energy() : GameResLoader::Gold());
    }
    buildImg->SetSprite(GameResLoader::Build(buildId_));
    if (cutSceneBtn) {
        cutSceneBtn->SetCutScene(buildId_);
    }
    UpdateUI();
    return *this;
}

// Holds the texts that depend on language and item, apart from the numbers, so that a change of
// language can repeat it without touching the pictures.
void UIBuildWorkItemDetail::SetBuildItemText() {
    auto* item = Item();
    if (item == nullptr) {
        return;
    }
    txtAbilityName->SetText(Text(item->AbilityTypes == WorkItemAbility::kUpgradeSpawnItemValue
                                     ? "lucky_upgrade"
                                     : "lucky_doubling"));
    // An energy item is titled with the floor's name, a gold item with the name of the floor's
    // manager.
    Localize_TMP::Localize(*txtTitle,
                           item->WorkType() == OutGameBuildWorkItem::kWorkTypeEnergy
                               ? fmt::format("meta_build_name_{}", buildId_)
                               : fmt::format("character_name_{}", item->BuildProp().characterId));
    // The work type number is part of the string id, so a new work type needs its own message and
    // stat entries in the tables.
    txtMsg->SetText(Text(fmt::format("meta_work_item_msg_{}", item->WorkType())));
    txtRewardName->SetText(Text(fmt::format("meta_work_item_stat_{}", item->WorkType())));
}

// Price in stars of the next level for the given upgrade. An index other than kAbility or kCharge
// is treated as the reward. The 0 for a missing item does not make anything free, because IsMax
// reports true in that case.
int32_t UIBuildWorkItemDetail::Cost(int idx) const {
    auto* item = Item();
    if (item == nullptr) {
        return 0;
    }
    switch (idx) {
    case kAbility:
        return item->AbilityCost();
    case kCharge:
        return item->ChargeCost();
    default:
        return item->RewardCost();
    }
}

// A missing item counts as fully upgraded, which keeps its upgrades from being offered or bought.
bool UIBuildWorkItemDetail::IsMax(int idx) const {
    auto* item = Item();
    if (item == nullptr) {
        return true;
    }
    switch (idx) {
    case kAbility:
        return item->IsMaxAbilityLevel();
    case kCharge:
        return item->IsMaxChargeLevel();
    default:
        return item->IsMaxRewardLevel();
    }
}

// Redraws everything that depends on levels or stars. It changes no game state, so it can be
// called freely after a purchase, a refusal or a change of language.
void UIBuildWorkItemDetail::UpdateUI() {
    auto* item = Item();
    if (item == nullptr) {
        return;
    }
    const auto& prop = item->Prop();
    int64_t starPoint = RecordView::GetAssetData().Star;
    // The order has to match kAbility, kCharge and kReward, because the same index also selects
    // the cost, the maximum and the widgets in the loop below.
    const std::array<int32_t, 3> levels{item->AbilityLevel, item->ChargeLevel(),
                                        item->RewardLevel()};
    for (int i = 0; i < 3; ++i) {
        bool max = IsMax(i);
        txtLevels[i]->SetText(max ? "MAX" : fmt::format("LV.{}", levels[i]));
        stars[i]->gameObject().SetActive(!max);
        txtCosts[i]->SetText(max ? "" : StringUtil::ToCurrencyUnit(Cost(i)));
        // Having exactly the price is enough: at a cost of 30, 30 stars enable the button and 29
        // disable it. OnClickUpgrade reads this state back, so it takes part in the purchase check
        // as well as the look.
        btnStates[i]->SetInteractable(!max && starPoint >= Cost(i));
        txtBtnLabel[i]->SetText(max ? "MAX" : "");
    }
    bool maxAbility = IsMax(kAbility);
    // The ability row shows the current level and the next one, for example Lv.2 and Lv.3. At the
    // maximum the left side is empty and the right side reads MAX.
    txtStats0[0]->SetText(maxAbility ? "" : fmt::format("Lv.{}", item->AbilityLevel));
    txtStats0[1]->SetText(maxAbility ? "MAX" : fmt::format("Lv.{}", item->AbilityLevel + 1));
    // The charge and reward rows differ from the ability row: the left side shows the size of one
    // step, and the right side the value after the upgrade.
    txtStats1[0]->SetText(fmt::format("-{}s", prop.decreaseDuration));
    txtStats1[1]->SetText(IsMax(kCharge) ? "MAX"
                                         : StringUtil::ConvertToTimeStr(item->NextChargeSec()));
    txtStats2[0]->SetText(fmt::format("+{}", prop.addValue));
    txtStats2[1]->SetText(std::to_string(item->NextRewardValue()));
    txtRewardQty->SetText("+" + StringUtil::ToCurrencyUnit(item->RewardValue()));
    txtStarPoint->SetText(StringUtil::ToCurrencyUnit(starPoint));
}

// Buys one level or, failing that, explains the refusal. A success returns early, so the code
// after the purchase block handles refused presses alone.
void UIBuildWorkItemDetail::OnClickUpgrade(int idx) {
    auto* item = Item();
    // The index is checked before it is used on btnStates, which has one entry for each of the
    // three upgrades.
    if (item == nullptr || idx < 0 || idx > 2) {
        return;
    }
    auto* wallet = UserController::Instance();
    // The level limit is checked apart from the button, whose state dates from the last UpdateUI
    // and may be behind the item.
    bool enabled = btnStates[idx]->IsInteractable() && !IsMax(idx);
    int32_t cost = Cost(idx);
    // The wallet is asked last, so a refused payment leaves the level where it was.
    if (enabled && wallet != nullptr && RecordView::GetAssetData().Star >= cost &&
        wallet->AddStarPoint(-static_cast<int64_t>(cost))) {
        GameSound::PlayEffect("spawn", 0.5f);
        if (idx == kReward) {
            item->RewardLevelUp();
        } else if (idx == kCharge) {
            item->ChargeLevelUp();
        } else {
            item->AbilityLevelUp();
        }
        // The level just bought changes the next price and the star balance, so the buttons must
        // be refreshed before another press is judged by them.
        UpdateUI();
        return;
    }
    if (selectThrottleBtn) {
        // selectThrottleBtn was set by the callback that led here, so the cancel reaches the
        // button being pressed and not one of the other two.
        selectThrottleBtn->Cancel();
    }
    // At the maximum level there is nothing to buy, so neither the star offer nor the refusal
    // sound is wanted. The offer also depends on wallet links being present, while the sound does
    // not.
    if (!IsMax(idx)) {
        if (auto* links = WalletLinks::TryGet(); links && links->offers()) {
            links->offers()->OpenLowResource(ItemType::Star);
        }
        GameSound::PlayEffect("full", 0.5f);
    }
    UpdateUI();
}

// Routes the three upgrade buttons through throttle components. The buttons must already exist,
// since btnStates is read without a check.
void UIBuildWorkItemDetail::Init() {
    engine::Ref<UIBuildWorkItemDetail> self(this);
    for (int i = 0; i < 3; ++i) {
        auto* throttle = btnStates[i]->gameObject().GetComponent<UIThrottleButtonEvent>();
        // An existing component is reused, so a button does not end up with two throttles that
        // would each buy a level on one press.
        if (throttle == nullptr) {
            throttle = btnStates[i]->gameObject().AddComponent<UIThrottleButtonEvent>();
        }
        throttles_[i] = throttle;
        engine::Ref<UIThrottleButtonEvent> ref(throttle);
        // The index is captured by value because the loop variable is gone by the time of a press.
        // The throttle is remembered before the purchase is tried, so that a refusal can cancel
        // it.
        throttle->onThrottle = [self, ref, i] {
            if (self) {
                self->selectThrottleBtn = ref;
                self->OnClickUpgrade(i);
            }
        };
    }
}

// Stars may have been earned or spent since SetBuildItem ran, so prices and button states are
// renewed before the screen shows.
void UIBuildWorkItemDetail::OnWillOpen() {
    UpdateUI();
}

void UIBuildWorkItemDetail::OnEnable() {
    ViewController::OnEnable();
    engine::Ref<UIBuildWorkItemDetail> self(this);
    // The callback runs both steps because each writes translated or formatted text. OnDisable
    // removes the registration, so a hidden screen is not refreshed; a later SetBuildItem fills
    // the texts again.
    UILocalizationRefreshHub::OnRegister(this, [self] {
        if (self) {
            self->SetBuildItemText();
            self->UpdateUI();
        }
    });
}

void UIBuildWorkItemDetail::OnDisable() {
    UILocalizationRefreshHub::OnUnregister(this);
    ViewController::OnDisable();
}

// Advances the item and mirrors its state in the countdown bar while the view is active.
void UIBuildWorkItemDetail::FixedUpdate() {
    auto* item = Item();
    if (item == nullptr) {
        return;
    }
    // Runs before the state is read, so the bar and the text show the result of this step and not
    // the previous one.
    item->HandleWork();
    // Finish is tested before Working, so a finished item shows a full bar and no time whatever
    // Working says.
    if (item->Finish) {
        txtRemainTime->SetText("");
        progressFill->SetFillAmount(1);
    } else if (item->Working) {
        txtRemainTime->SetText(StringUtil::ConvertToTimeStr(item->RemainChargeSec));
        double duration = item->ChargeSec();
        // The fill is the share of time already passed: with 600 seconds in total and 150
        // remaining it is (600 - 150) / 600 = 0.75. A duration of zero would divide by zero, so
        // the bar is shown full instead.
        progressFill->SetFillAmount(
            duration > 0 ? static_cast<float>((duration - item->RemainChargeSec) / duration) : 1.f);
    } else {
        txtRemainTime->SetText(Text("meta_work_item_idle"));
        progressFill->SetFillAmount(0);
    }
}

UIBuildWorkItemDetail* UIBuildWorkItemDetail::Build(UIViews& views) {
    // Layout: the manager and the floor at the top with the title and the text, the countdown
    // bar, the current payout and the player's stars, then the three upgrade rows.
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIBuildWorkItemDetail>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, kPage);
    auto& p = page->transform();
    // Positions are measured from the page's centre, so its upper edge lies at 900 / 2 = 450, and
    // most of the layout is given as a distance down from there.
    float top = kPageHeight / 2;

    view->buildImg =
        UIFactory::Picture(UIFactory::Rect("buildImg", &p, {150, 150}, {-200, top - 110}));
    // Shares its centre with the 150 unit floor picture and is 130 units wide, so a border of 10
    // units of the floor remains visible around the manager's rect.
    view->imgCh = UIFactory::Picture(UIFactory::Rect("imgCh", &p, {130, 130}, {-200, top - 110}));
    view->txtTitle = UIFactory::Label("txtTitle", &p, {380, 56}, {90, top - 70}, "", 38, kInk);
    view->txtTitle->SetBold(true);
    view->txtMsg = UIFactory::Label("txtMsg", &p, {380, 100}, {90, top - 150}, "", 22, kInk);
    view->cutSceneBtn = RewindCutScene_Btn::Build(&p, -130, top - 170);

    auto* bar = UIFactory::Rect("progress", &p, {540, 48}, {0, top - 250});
    UIFactory::Panel(bar, Color::FromRgba8(226, 214, 196));
    auto* fill = UIFactory::Fill("fill", &bar->transform(), {4, 4}, {-4, -4});
    view->progressFill = UIFactory::Panel(fill, Color::FromRgba8(120, 200, 120));
    // FixedUpdate moves the bar through the fill amount, which needs the Filled type; the
    // horizontal method makes it grow sideways.
    view->progressFill->SetType(engine::Image::Type::Filled);
    view->progressFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->progressFill->SetFillAmount(0);
    view->progressFill->SetRaycastTarget(false);
    view->txtRemainTime =
        UIFactory::Label("txtRemainTime", &bar->transform(), {540, 48}, {}, "", 26, kInk);

    view->imgRewardItems[0] =
        UIFactory::Picture(UIFactory::Rect("imgReward0", &p, {48, 48}, {-240, top - 320}));
    view->txtRewardName =
        UIFactory::Label("txtRewardName", &p, {160, 44}, {-130, top - 320}, "", 26, kInk);
    view->txtRewardQty =
        UIFactory::Label("txtRewardQty", &p, {120, 44}, {0, top - 320}, "", 30, kInk);
    UIFactory::Picture(UIFactory::Rect("imgStar", &p, {48, 48}, {130, top - 320}),
                       GameResLoader::Star());
    view->txtStarPoint =
        UIFactory::Label("txtStarPoint", &p, {120, 44}, {220, top - 320}, "", 30, kInk);

    // The block is 3 * 150 = 450 high and its centre is at 450 - 400 - 225 = -175. It therefore
    // spans 50 down to -400, leaving 50 above the page's lower edge.
    view->vertical = UIFactory::Rect("vertical", &p, {kPageWidth - 40, 3 * kRowHeight},
                                     {0, top - 400 - 1.5f * kRowHeight});
    auto& v = view->vertical->transform();
    const std::array<const char*, 3> rowIds{"outgame_upgrade_ability", "outgame_upgrade_charge",
                                            "outgame_upgrade_reward"};
    for (int i = 0; i < 3; ++i) {
        // Places the rows at 150, 0 and -150 for indices 0, 1 and 2. Each row is 14 shorter than
        // the spacing, which forms the gap between them.
        float y = kRowHeight * (1 - i);
        auto* row = UIFactory::Rect(fmt::format("row{}", i), &v, {kPageWidth - 40, kRowHeight - 14},
                                    {0, y});
        UIFactory::Panel(row, kRow);
        auto& r = row->transform();
        // The ability's name depends on the item, so its label is kept and filled by
        // SetBuildItemText. The other two names are fixed string ids.
        if (i == kAbility) {
            view->txtAbilityName =
                UIFactory::Label("txtAbilityName", &r, {220, 40}, {-170, 34}, "", 26, kInk);
        } else if (i == kReward) {
            view->imgRewardItems[1] =
                UIFactory::Picture(UIFactory::Rect("imgReward1", &r, {40, 40}, {-250, 34}));
            UIFactory::Label("txtName", &r, {200, 40}, {-150, 34}, rowIds[i], 26, kInk);
        } else {
            UIFactory::Label("txtName", &r, {220, 40}, {-170, 34}, rowIds[i], 26, kInk);
        }
        view->txtLevels[i] = UIFactory::Label("txtLevel", &r, {120, 40}, {-20, 34}, "", 26, kInk);
        // A reference to the pair of labels that belongs to this row, so the assignments below
        // write straight into the view's fields.
        auto& stats = i == kAbility  ? view->txtStats0
                      : i == kCharge ? view->txtStats1
                                     : view->txtStats2;
        stats[0] = UIFactory::Label("txtStat0", &r, {150, 40}, {-190, -24}, "", 24, kInk);
        UIFactory::Label("arrow", &r, {40, 40}, {-90, -24}, "", 24, kInk)->SetText("\u2192");
        stats[1] = UIFactory::Label("txtStat1", &r, {150, 40}, {10, -24}, "", 24, kInk);
        auto* btn =
            UIFactory::Button(fmt::format("btnUpgrade{}", i), &r, {170, 96}, {200, 0}, "", kGreen);
        view->btnStates[i] = btn;
        auto& b = btn->transform();
        // The button's own caption is kept because UpdateUI uses it for MAX. It is blank at other
        // levels, where the star and the price take its place.
        if (auto* label = b.Find("txtLabel")) {
            view->txtBtnLabel[i] = label->gameObject().GetComponent<engine::Text>();
        }
        view->stars[i] = UIFactory::Picture(UIFactory::Rect("star", &b, {40, 40}, {-40, 0}),
                                            GameResLoader::Star());
        view->txtCosts[i] =
            UIFactory::Label("txtCost", &b, {90, 44}, {24, 0}, "", 28, Color::White());
    }
    auto* close = UIFactory::CloseButton(&p, {64, 64}, {kPageWidth / 2 - 44, top - 44},
                                         Color::FromRgba8(200, 120, 110));
    view->clicks_ += UIFactory::OnClick(close, view, &UIBuildWorkItemDetail::Close);
    // Built hidden and without an item; SetBuildItem supplies one before the screen is shown.
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
