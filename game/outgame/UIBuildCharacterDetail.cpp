/*
 * Shows what hiring a floor's manager costs and brings, and hands the hire itself to a callback.
 * SetCharacter stores the floor id first, and the steps that fill in the text, the reward cells
 * and the price look the floor up again through that id. SetCharacterText writes the plain price
 * and UpdateBtn then adjusts it, so where both run they must run in that order. Opening the screen
 * or a change of diamonds repeats UpdateBtn alone, while a change of language repeats both.
 */
#include "game/outgame/UIBuildCharacterDetail.h"

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/RecordView.h"
#include "game/data/StringUtil.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILocalizationRefreshHub.h"
#include "game/ui/UIViews.h"

namespace game {

using engine::Color;

namespace {

constexpr float kPageWidth = 600;
constexpr float kPageHeight = 760;
constexpr float kCellSize = 110;
const Color kInk = Color::FromRgba8(60, 52, 46);

// Gives null both when no run holds the builds and when the id is unknown, so callers need a
// single check.
OutGameBuild* Find(int32_t buildId) {
    auto* builds = GameRun::FindCurrent<OutGameBuilds>();
    return builds ? builds->Find(buildId) : nullptr;
}

} // namespace

// Can be called again on the same view to show another floor. The id is stored before anything
// else because the helpers below read buildId_, not the parameter. For an unknown floor the
// pictures and texts keep their earlier content, while the reward cells are still cleared.
UIBuildCharacterDetail& UIBuildCharacterDetail::SetCharacter(int32_t buildId) {
    buildId_ = buildId;
    if (auto* build = Find(buildId)) {
        int32_t characterId = build->Prop().characterId;
        storeImg->SetSprite(GameResLoader::Build(buildId));
        chImage->SetSprite(GameResLoader::Character(characterId));
    }
    SetCharacterText();
    // The picture's rect is 260 units square, so at this scale it appears about 172 units wide.
    chImage->transform().SetLocalScale({0.66f, 0.66f, 1});
    SetPurchaseItems();
    UpdateBtn();
    return *this;
}

void UIBuildCharacterDetail::SetCharacterText() {
    auto* build = Find(buildId_);
    if (build == nullptr) {
        return;
    }
    auto& strings = StringTables::Current();
    txtTitle->SetText(strings.Get(fmt::format("meta_build_name_{}", buildId_)));
    Localize_TMP::Localize(*txtName, fmt::format("character_name_{}", build->Prop().characterId));
    txtCostDia->SetText(StringUtil::ToCurrencyUnit(build->Character().CostDia()));
}

void UIBuildCharacterDetail::SetPurchaseItems() {
    auto& list = outPurchase->transform();
    // Cells left from the previous floor go first. Counting down keeps the remaining indices valid
    // even if a child leaves the list as it is destroyed.
    for (int i = list.childCount() - 1; i >= 0; --i) {
        engine::GameObject::Destroy(&list.GetChild(i)->gameObject());
    }
    auto* build = Find(buildId_);
    if (build == nullptr) {
        return;
    }
    const auto& rewards = build->Prop().purchaseRewards;
    // Centres the row on the parent. Cells are 110 wide with a gap of 16, so their centres lie 126
    // apart: three rewards start at -(3 - 1) * 126 / 2 = -126 and sit at -126, 0 and 126, while a
    // single one sits at 0.
    float left = -(static_cast<float>(rewards.size()) - 1) * (kCellSize + 16) / 2;
    for (size_t i = 0; i < rewards.size(); ++i) {
        auto* cell = UIFactory::Rect(fmt::format("cell{}", i), &list, {kCellSize, kCellSize},
                                     {left + static_cast<float>(i) * (kCellSize + 16), 0});
        UIFactory::Panel(cell, Color::FromRgba8(244, 230, 206));
        UIFactory::Picture(UIFactory::Rect("imgItem", &cell->transform(), {70, 70}, {0, 10}))
            ->SetSprite(GameResLoader::Item(rewards[i].ItemType, rewards[i].Value));
        UIFactory::Label("txtCount", &cell->transform(), {kCellSize, 32}, {0, -38}, "", 24, kInk)
            ->SetText(StringUtil::ToCurrencyUnit(rewards[i].Qty));
    }
}

// Works from the current wallet and hire state each time, so it can be called at any moment. It
// leaves the label's number alone unless the manager is hired; the normal price comes from
// SetCharacterText.
void UIBuildCharacterDetail::UpdateBtn() {
    auto* build = Find(buildId_);
    if (build == nullptr) {
        return;
    }
    bool hired = build->Character().IsPurchased;
    // Having exactly the price is enough: with a cost of 50, 49 diamonds count as short and 50 do
    // not.
    bool short_ = RecordView::GetAssetData().Dia < build->Character().CostDia();
    // A hired manager shows white even when the wallet is below the price, since nothing is left
    // to pay.
    txtCostDia->SetColor(short_ && !hired ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1));
    if (hired) {
        txtCostDia->SetText("0");
    }
}

// Index 0 is the hire button, and other indices are ignored. The hire state is read again at the
// tap, since it may have changed after the screen was filled. An unset onHire counts as a refusal
// and leaves the screen open.
void UIBuildCharacterDetail::OnClick(int idx) {
    if (idx != 0) {
        return;
    }
    auto* build = Find(buildId_);
    // A manager already hired (a second tap, the screen left open) costs nothing again.
    if (build == nullptr || build->Character().IsPurchased) {
        Close();
        return;
    }
    // Short of diamonds the wallet opens its offer and the screen stays.
    if (onHire && onHire(buildId_)) {
        GameEvents::OnChangeOutMetaReward().Raise();
        Close();
    }
}

void UIBuildCharacterDetail::Init() {
    engine::Ref<UIBuildCharacterDetail> self(this);
    // The amount sent with the event is ignored because UpdateBtn reads the balance itself. The
    // callback tests its reference first, in case the view is already gone.
    diaChanged_ = GameEvents::OnChangedDia().Subscribe([self](int64_t) {
        if (self) {
            self->UpdateBtn();
        }
    });
}

// Diamonds or the hire state may differ from when SetCharacter ran, so the price is brought up to
// date before the screen shows.
void UIBuildCharacterDetail::OnWillOpen() {
    UpdateBtn();
}

void UIBuildCharacterDetail::OnEnable() {
    ViewController::OnEnable();
    engine::Ref<UIBuildCharacterDetail> self(this);
    // Registered while enabled and removed in OnDisable. SetCharacterText puts the full price
    // back, so UpdateBtn has to follow or a hired manager would show a price instead of 0.
    UILocalizationRefreshHub::OnRegister(this, [self] {
        if (self) {
            self->SetCharacterText();
            self->UpdateBtn();
        }
    });
}

void UIBuildCharacterDetail::OnDisable() {
    UILocalizationRefreshHub::OnUnregister(this);
    ViewController::OnDisable();
}

UIBuildCharacterDetail* UIBuildCharacterDetail::Build(UIViews& views) {
    // Layout: the caption and the floor's name, the manager before the floor, the name, the
    // rewards that come with the hire and the hire button with its diamond price.
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIBuildCharacterDetail>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, Color::FromRgba8(255, 248, 236));
    auto& p = page->transform();
    UIFactory::Label("txtCaption", &p, {kPageWidth - 40, 40}, {0, 330}, "outgame_hire_title", 26,
                     kInk);
    view->txtTitle =
        UIFactory::Label("txtTitle", &p, {kPageWidth - 40, 56}, {0, 284}, "", 36, kInk);
    view->txtTitle->SetBold(true);
    view->storeImg = UIFactory::Picture(UIFactory::Rect("storeImg", &p, {220, 220}, {60, 120}));
    view->chImage = UIFactory::Picture(UIFactory::Rect("chImage", &p, {260, 260}, {-130, 110}));
    view->txtName = UIFactory::Label("txtName", &p, {kPageWidth - 40, 50}, {0, -30}, "", 34, kInk);
    UIFactory::Label("txtRewards", &p, {kPageWidth - 40, 36}, {0, -84}, "outgame_hire_rewards", 24,
                     kInk);
    view->outPurchase = UIFactory::Rect("outPurchase", &p, {kPageWidth, kCellSize}, {0, -170});
    view->btn =
        UIFactory::Button("btn", &p, {300, 96}, {0, -300}, "", Color::FromRgba8(0x3F, 0xA3, 0x4D));
    auto& b = view->btn->transform();
    // The button is created with an empty caption, so its text is set here directly. Moving it 60
    // to the left makes room for the diamond at 50 and the price at 110.
    if (auto* label = b.Find("txtLabel")) {
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetText(StringTables::Current().Get("outgame_hire_btn"));
        label->rectTransform()->SetAnchoredPosition({-60, 0});
    }
    UIFactory::Picture(UIFactory::Rect("imgDia", &b, {44, 44}, {50, 0}))
        ->SetSprite(GameResLoader::Dia());
    view->txtCostDia =
        UIFactory::Label("txtCostDia", &b, {100, 50}, {110, 0}, "", 32, Color::White());
    // The centre lies 44 in from the page's top right corner and half the button is 32, which
    // leaves a margin of 12 on both sides.
    auto* close = UIFactory::CloseButton(&p, {64, 64}, {kPageWidth / 2 - 44, kPageHeight / 2 - 44},
                                         Color::FromRgba8(200, 120, 110));
    engine::Ref<UIBuildCharacterDetail> self(view);
    view->clicks_ += view->btn->onClick.Subscribe([self] {
        if (self) {
            self->OnClick(0);
        }
    });
    view->clicks_ += UIFactory::OnClick(close, view, &UIBuildCharacterDetail::Close);
    // The screen starts hidden and is listed under kName once its widgets and click handlers are
    // in place.
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
