/*
 * Shows the rewards for finishing a floor and runs the claim callback when the player takes them.
 * SetBuild prepares the view for one floor: it re-arms the claim, sets the title and rebuilds the
 * row of cells from the floor's data. OnClickReward checks the floor's state again at the moment
 * of the tap, because it may have changed since then. The payout is left to onRewarded, which is
 * taken out of the view before it is called and so has to be set again for the next claim.
 */
#include "game/outgame/UIBuildCompleteReward.h"

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/StringUtil.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UIViews.h"
#include "game/ui/anim/Anim_MoveXYZ.h"
#include "game/ui/shine/LightingEffectLifetimeScope.h"
#include "game/ui/shine/LightingEffectView.h"
#include "game/ui/shine/LightingEffector.h"

namespace game {

using engine::Color;

namespace {

constexpr float kPageWidth = 600;
constexpr float kPageHeight = 700;
constexpr float kCellSize = 130;
const Color kInk = Color::FromRgba8(60, 52, 46);

// Points into the floor's own data and does not copy it, so the result is for immediate use. It is
// null when there is no current run or the id is unknown.
const OutGameBuildProperty* Row(int32_t buildId) {
    auto* builds = GameRun::FindCurrent<OutGameBuilds>();
    auto* build = builds ? builds->Find(buildId) : nullptr;
    return build ? &build->Prop() : nullptr;
}

} // namespace

// Keeps its own copy of the row in the cell, then fills the icon and the amount from it.
void UIBuildCompleteRewardCell::SetReward(const OutGameBuildRewardProperty& row) {
    reward = row;
    imgItem->SetSprite(GameResLoader::Item(row.ItemType, row.Value));
    txtCount->SetText(StringUtil::ToCurrencyUnit(row.Qty));
    // The info overlay covers the whole cell, so hiding it for other item types also removes the
    // tap that opens the book. Those cells get an empty item value as well, so none is left from
    // an earlier row.
    bool boardItem = row.ItemType == ItemType::BoardItem;
    goInfo->SetActive(boardItem);
    if (auto* info = goInfo->GetComponent<UIOpenInfoView>()) {
        info->SetItemValue(boardItem ? row.Value : "");
    }
}

// Creates the cell's widgets without content and at the parent's centre. The caller places the
// cell and then calls SetReward.
UIBuildCompleteRewardCell* UIBuildCompleteRewardCell::Build(engine::Transform* parent, int index) {
    auto* go = UIFactory::Rect(fmt::format("cell{}", index), parent, {kCellSize, kCellSize});
    UIFactory::Panel(go, Color::FromRgba8(244, 230, 206));
    auto* cell = go->AddComponent<UIBuildCompleteRewardCell>();
    cell->imgItem =
        UIFactory::Picture(UIFactory::Rect("imgItem", &go->transform(), {88, 88}, {0, 10}));
    cell->txtCount =
        UIFactory::Label("txtCount", &go->transform(), {kCellSize, 36}, {0, -46}, "", 26, kInk);
    // A tap on a board item's cell opens the item book on it.
    auto* info = UIFactory::Fill("goInfo", &go->transform());
    info->AddComponent<engine::Image>()->SetColor(Color::Clear());
    info->AddComponent<engine::Button>();
    info->AddComponent<UIOpenInfoView>();
    auto* mark = UIFactory::Rect("mark", &info->transform(), {32, 32},
                                 {kCellSize / 2 - 20, kCellSize / 2 - 20});
    UIFactory::Panel(mark, Color::FromRgba8(120, 176, 226));
    UIFactory::Label("txtMark", &mark->transform(), {32, 32}, {}, "", 22, Color::White())
        ->SetText("i");
    cell->goInfo = info;
    return cell;
}

// Can be called repeatedly on the one view. With no data for the floor, the title is still set and
// the old cells are still removed, but the pictures stay as they were.
UIBuildCompleteReward& UIBuildCompleteReward::SetBuild(int32_t buildId) {
    buildId_ = buildId;
    // The flag stays set after a claim, so without this reset the next floor's reward button would
    // only close the screen.
    claiming_ = false;
    const auto* row = Row(buildId);
    // The floor's name is looked up first and then inserted into the translated title as its
    // argument.
    txtTitle->SetText(StringTables::Current().Get(
        "outgame_complete_title",
        {StringTables::Current().Get(fmt::format("meta_build_name_{}", buildId))}));
    auto& cells = rootCell->transform();
    // Runs from the last child to the first, so destroying one does not shift those still to be
    // visited.
    for (int i = static_cast<int>(cells.childCount()) - 1; i >= 0; --i) {
        engine::GameObject::Destroy(&cells.GetChild(i)->gameObject());
    }
    if (row == nullptr) {
        return *this;
    }
    img_ch->SetSprite(GameResLoader::Character(row->characterId));
    store_Img->SetSprite(GameResLoader::Build(buildId));
    const auto& rewards = row->completeRewards;
    // Cell centres lie 130 + 20 = 150 apart and the row is centred. Two rewards give left = -(2 -
    // 1) * 150 / 2 = -75, so the cells sit at -75 and 75; three sit at -150, 0 and 150.
    float left = -(static_cast<float>(rewards.size()) - 1) * (kCellSize + 20) / 2;
    for (size_t i = 0; i < rewards.size(); ++i) {
        auto* cell = UIBuildCompleteRewardCell::Build(&cells, static_cast<int>(i));
        cell->transform().rectTransform()->SetAnchoredPosition(
            {left + static_cast<float>(i) * (kCellSize + 20), 0});
        cell->SetReward(rewards[i]);
    }
    return *this;
}

void UIBuildCompleteReward::OnClickReward() {
    auto* builds = GameRun::FindCurrent<OutGameBuilds>();
    auto* build = builds ? builds->Find(buildId_) : nullptr;
    // Claimed once: a repeated tap, or a reward taken meanwhile, only closes the screen.
    if (claiming_ || build == nullptr || build->IsCompleteReward() || !build->IsFullCompleted()) {
        Close();
        return;
    }
    // Set before the callback runs, so a tap that arrives while it is working takes the closing
    // branch above.
    claiming_ = true;
    // The callback is moved to a local before the call, so it can safely replace onRewarded or
    // drop it while running. A moved-from std::function has an unspecified value, hence the
    // explicit reset on the next line.
    auto done = std::move(onRewarded);
    onRewarded = {};
    if (done) {
        done();
    }
    GameAnalytics::CustomEvent(fmt::format("QZ_BuildReward_{}", buildId_), false);
    Close();
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
}

UIBuildCompleteReward* UIBuildCompleteReward::Build(UIViews& views) {
    // Layout: the title, the manager before the floor, the reward cells in a row, the claim.
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIBuildCompleteReward>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, Color::FromRgba8(255, 248, 236));
    auto& p = page->transform();
    // Clear of the close button in the corner; a long floor name shrinks, then wraps.
    view->txtTitle = UIFactory::ShrinkToFit(
        UIFactory::Label("txtTitle", &p, {kPageWidth - 200, 80}, {0, 280}, "", 38, kInk), 24);
    view->txtTitle->SetBold(true);
    view->store_Img = UIFactory::Picture(UIFactory::Rect("store_Img", &p, {220, 220}, {0, 130}));
    // The manager spans x from -225 to -75 and the floor picture from -110 to 110, so the two
    // overlap by 35. The manager is created second to lie in front.
    view->img_ch = UIFactory::Picture(UIFactory::Rect("img_ch", &p, {150, 150}, {-150, 100}));
    view->rootCell = UIFactory::Rect("rootCell", &p, {kPageWidth, kCellSize}, {0, -90});
    view->btnReward = UIFactory::Button("btnClaim", &p, {280, 90}, {0, -270}, "outgame_claim",
                                        Color::FromRgba8(0xE0, 0x8A, 0x2E));
    // The finished floor shines and the claim button breathes while the screen shows.
    auto& floorPicture = view->store_Img->gameObject();
    floorPicture.AddComponent<LightingEffector>()->CooldownTime = 1.5f;
    floorPicture.AddComponent<LightingEffectView>();
    floorPicture.AddComponent<LightingEffectLifetimeScope>();
    // All three axes are animated, with z kept at 1 so that the button grows only in width and
    // height, by 6 percent.
    auto* breathe = view->btnReward->gameObject().AddComponent<Anim_ScaleXYZ>();
    breathe->tweenType = TweenAxisType::Type_XYZ;
    breathe->targetVector = {1.06f, 1.06f, 1};
    breathe->Duration = 0.6f;
    breathe->EaseType = engine::Ease::InOutSine;
    auto* close = UIFactory::CloseButton(&p, {64, 64}, {kPageWidth / 2 - 44, kPageHeight / 2 - 44},
                                         Color::FromRgba8(200, 120, 110));
    // The subscriptions are kept in the view's own set, so the handlers are held no longer than
    // the view itself.
    view->clicks_ +=
        UIFactory::OnClick(view->btnReward, view, &UIBuildCompleteReward::OnClickReward);
    view->clicks_ += UIFactory::OnClick(close, view, &UIBuildCompleteReward::Close);
    // Hidden until it is opened. Its content is still blank here, so SetBuild has to run before
    // the screen is shown.
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
