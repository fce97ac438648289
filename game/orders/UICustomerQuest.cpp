/*
 * Shows one character's customer quest: the request, the steps with their claim buttons, and the
 * rewards for clearing it. OpenFor fetches the registered screen, has SetCustomerQuest fill it,
 * and opens it only when there is a quest to show. The screen and its step cells share a plain
 * pointer to the manager's quest and read progress from it on every refresh. A claimed step calls
 * back into the screen, whose UpdateUI repaints the steps and decides whether the clear button can
 * be pressed. OnClickReward checks the steps again, asks the manager to clear the quest and
 * closes.
 */
#include "game/orders/UICustomerQuest.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameString.h"
#include "game/data/MergeItemProperty.h"
#include "game/data/StringUtil.h"
#include "game/orders/CustomerQuestManager.h"
#include "game/orders/OrderArt.h"
#include "game/ui/GenerateCellsFromData.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/UICellTemplate.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 660 x 980 page in the middle: the title and the character at the top; below, either
// the start panel (the character's request and a button to see the steps) or the list of
// steps with the clear rewards and the clear button; the close button in the top right corner.
constexpr float kPageWidth = 660;
constexpr float kPageHeight = 980;
// Heights are measured from the middle of the page, whose top edge is at 490, so the first step is
// placed at 490 - 300 = 190.
constexpr float kListTop = kPageHeight / 2 - 300;
constexpr float kCellGap = 10;
const auto kInk = engine::Color::FromRgba8(60, 52, 46);

// Counts up from 1 and stops at the first value that has no item, so a gap ends the chain: values
// 1, 2, 3 and 5 give 3. A group without a value 1 gives 0.
int32_t TopValue(int32_t group) {
    int32_t top = 0;
    for (int32_t v = 1; GameResLoader::FindItem(group, v) != nullptr; ++v) {
        top = v;
    }
    return top;
}

// A reward's picture: a board item's own, else its kind's.
engine::SpritePtr RewardSprite(ItemType type, const std::string& value) {
    // A board item's value string carries both its group and its value; MergeItemProperty takes
    // them apart for the picture lookup.
    if (type == ItemType::BoardItem) {
        MergeItemProperty item(ShopType::Origin, value);
        return GameResLoader::BoardItem(item.group, item.value);
    }
    return GameResLoader::Item(type, value);
}

// Accepts null, so the refresh code can pass references that were not set without testing each one
// first.
void Shown(engine::GameObject* go, bool on) {
    if (go) {
        go->SetActive(on);
    }
}

} // namespace

// --- a step -----------------------------------------------------------------------------------

void UICustomerQuestListCell::SetQuest(CustomerQuest* quest, int idx) {
    quest_ = quest;
    idx_ = idx;
    if (!quest_) {
        return;
    }
    const auto& p = quest_->Prop;
    auto i = static_cast<size_t>(idx);
    // The step lists in the quest's row can differ in length, so each is checked before it is
    // indexed. A step without a count gets 0, which counts as reached at once.
    completeCount_ = i < p.completeCounts.size() ? p.completeCounts[i] : 0;
    gameObject().SetName(fmt::format("step_{}", idx + 1));
    if (imgItem) {
        // Characters up to kStoryCharacterBase show the highest item of the quest's merge group,
        // found by TopValue. Those above it have a picture of their own for each step.
        imgItem->SetSprite(
            quest_->CharacterId() <= CustomerQuestManager::kStoryCharacterBase
                ? GameResLoader::BoardItem(
                      GameResLoader::FindItem(p.mergeItemGroup, TopValue(p.mergeItemGroup)), false)
                : GameResLoader::CustomQuest(quest_->CharacterId(), idx));
    }
    if (imgReward && i < p.completeRewardTypes.size()) {
        imgReward->SetSprite(RewardSprite(
            p.completeRewardTypes[i],
            i < p.completeRewardValues.size() ? p.completeRewardValues[i] : std::string()));
    }
    if (txtRewardQty && i < p.completeRewardQtys.size()) {
        txtRewardQty->SetText(StringUtil::ToCurrencyUnit(p.completeRewardQtys[i]));
    }
    Shown(goCompleteMark.get(), false);
    Shown(goIndicator.get(), false);
    UpdateUI();
}

bool UICustomerQuestListCell::IsReceived() const {
    // Passes 1 for the first step, while the ClaimStep call in OnClick passes 0 for the same step.
    return quest_ && quest_->IsReceivedReward(idx_ + 1);
}

void UICustomerQuestListCell::UpdateUI() {
    if (!quest_) {
        return;
    }
    int32_t count = quest_->ItemCount();
    if (txtProgress) {
        // The count shown stops at the goal: 12 items for a goal of 10 read 10/10, and 7 read
        // 7/10.
        txtProgress->SetText(fmt::format("{}/{}", std::min(count, completeCount_), completeCount_));
    }
    if (imgProgress) {
        // A goal of 0 shows a full bar and avoids the division by zero. Otherwise the share is
        // capped at 1, so 7 of 10 fills 0.7 and 12 of 10 fills 1.
        imgProgress->SetFillAmount(
            completeCount_ > 0
                ? std::min(1.f, static_cast<float>(count) / static_cast<float>(completeCount_))
                : 1.f);
    }
    // These two flags give the cell its states. Short of the goal there is neither button nor
    // mark; at the goal and unclaimed, the button, the indicator and the enable mark show; once
    // claimed, the done mark replaces the button and the reward's quantity disappears.
    bool reached = count >= completeCount_;
    bool received = IsReceived();
    if (btnStates) {
        btnStates->SetInteractable(reached && !received);
        Shown(&btnStates->gameObject(), reached && !received);
    }
    Shown(goIndicator.get(), reached && !received);
    Shown(enableMark.get(), reached);
    Shown(goCompleteMark.get(), reached && received);
    if (txtRewardQty) {
        Shown(&txtRewardQty->gameObject(), !received);
    }
}

void UICustomerQuestListCell::OnClick() {
    // A refused claim leaves the cell as it is and does not tell the screen.
    if (!quest_ || !quest_->ClaimStep(idx_)) {
        return;
    }
    UpdateUI();
    // The screen's handler refreshes every step cell, this one included. It calls UpdateUI and not
    // OnClick, so the notice does not come back here.
    if (onReceived) {
        onReceived();
    }
}

UICustomerQuestListCell* UICustomerQuestListCell::Build(engine::Transform* parent) {
    // Layout (600 x 120): the step's item at the left, its count over a bar in the middle, the
    // reward with its quantity and the claim button at the right.
    constexpr float kWidth = 600;
    auto* go = UIFactory::Rect("step", parent, {kWidth, kHeight});
    UIFactory::Panel(go, engine::Color::FromRgba8(246, 236, 252), OrderArt::kPanel);
    auto* cell = go->AddComponent<UICustomerQuestListCell>();
    // Hands over a function that builds a complete new cell under a given parent, so each cell
    // made this way has its own references and its own click subscription.
    UICellTemplate::Mark(*go, [](engine::Transform* p) { return &Build(p)->gameObject(); });
    auto* item = UIFactory::Rect("imgItem", &go->transform(), {88, 88}, {-250, 0});
    cell->imgItem = item->AddComponent<engine::Image>();
    cell->imgItem->SetPreserveAspect(true);
    auto* bar = UIFactory::Rect("bar", &go->transform(), {220, 30}, {-60, 0});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 236), OrderArt::kPanel);
    auto* fill = UIFactory::Fill("fill", &bar->transform(), {3, 3}, {-3, -3});
    cell->imgProgress = UIFactory::Panel(fill, engine::Color::FromRgba8(150, 110, 220));
    // UpdateUI drives the bar through the fill amount, which takes effect on a Filled image; the
    // horizontal method makes it grow sideways.
    cell->imgProgress->SetType(engine::Image::Type::Filled);
    cell->imgProgress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    cell->txtProgress =
        UIFactory::Label("txtProgress", &bar->transform(), {220, 30}, {}, "", 20, kInk);
    auto* reward = UIFactory::Rect("imgReward", &go->transform(), {56, 56}, {110, 8});
    cell->imgReward = reward->AddComponent<engine::Image>();
    cell->imgReward->SetPreserveAspect(true);
    cell->txtRewardQty =
        UIFactory::Label("txtRewardQty", &go->transform(), {90, 26}, {110, -38}, "", 18, kInk);
    auto* enable = UIFactory::Rect("enableMark", &go->transform(), {12, kHeight - 16}, {-292, 0});
    UIFactory::Panel(enable, engine::Color::FromRgba8(150, 110, 220), OrderArt::kPanel);
    cell->enableMark = enable;
    cell->btnStates = OrderArt::Soften(UIFactory::Button("btnClaim", &go->transform(), {140, 64},
                                                         {220, 0}, "daily_quest_btn_claim",
                                                         engine::Color::FromRgba8(104, 176, 110)));
    // A child of the claim button, so it also vanishes whenever the button is hidden.
    auto* indicator =
        UIFactory::Rect("goIndicator", &cell->btnStates->transform(), {22, 22}, {62, 24});
    UIFactory::Panel(indicator, engine::Color::FromRgba8(220, 70, 60), OrderArt::kPanel);
    cell->goIndicator = indicator;
    // Takes the same place as the claim button. The two do not overlap on screen, because UpdateUI
    // shows the button for an unclaimed step and this label for a claimed one.
    auto* done = UIFactory::Label("goCompleteMark", &go->transform(), {140, 40}, {220, 0},
                                  "daily_quest_done", 22, engine::Color::FromRgba8(90, 150, 90));
    cell->goCompleteMark = &done->gameObject();
    cell->click_ = UIFactory::OnClick(cell->btnStates, cell, &UICustomerQuestListCell::OnClick);
    return cell;
}

// --- a clear reward ---------------------------------------------------------------------------

void UICustomerQuestRewardCell::SetItem(ItemType itemType, int32_t qty,
                                        const std::string& itemValue) {
    if (txtQty) {
        txtQty->SetText(StringUtil::ToCurrencyUnit(qty));
        // A quantity of 1 is left off; the icon alone says it.
        Shown(&txtQty->gameObject(), qty > 1);
    }
    if (imgItem) {
        imgItem->SetSprite(RewardSprite(itemType, itemValue));
    }
    bool boardItem = itemType == ItemType::BoardItem;
    if (boardItem) {
        MergeItemProperty item(ShopType::Origin, itemValue);
        group_ = item.group;
        value_ = item.value;
    } else {
        // Group 0 means there is no item to look up, and OnClickInfo tests for it. Resetting both
        // numbers keeps a cell that showed a board item before from opening that item's page.
        group_ = value_ = 0;
    }
    Shown(goInfo.get(), boardItem);
}

void UICustomerQuestRewardCell::OnClickInfo() {
    if (group_ != 0) {
        UIOpenInfoView::OpenItemBook(group_, value_, true);
    }
}

UICustomerQuestRewardCell* UICustomerQuestRewardCell::Build(engine::Transform* parent) {
    // Layout (110 x 110): the reward's icon, its quantity below, the item book's button at the
    // top right for a board item.
    auto* go = UIFactory::Rect("clearReward", parent, {110, 110});
    UIFactory::Panel(go, engine::Color::FromRgba8(255, 240, 210), OrderArt::kPanel);
    auto* cell = go->AddComponent<UICustomerQuestRewardCell>();
    UICellTemplate::Mark(*go, [](engine::Transform* p) { return &Build(p)->gameObject(); });
    auto* icon = UIFactory::Rect("imgItem", &go->transform(), {72, 72}, {0, 8});
    cell->imgItem = icon->AddComponent<engine::Image>();
    cell->imgItem->SetPreserveAspect(true);
    cell->txtQty = UIFactory::Label("txtQty", &go->transform(), {100, 26}, {0, -40}, "", 18, kInk);
    auto* info = OrderArt::Soften(UIFactory::Button("goInfo", &go->transform(), {30, 30}, {40, 40},
                                                    "", engine::Color::FromRgba8(120, 170, 220)));
    if (auto* label = info->transform().Find("txtLabel")) {
        label->gameObject().GetComponent<engine::Text>()->SetText("i");
    }
    cell->goInfo = &info->gameObject();
    cell->click_ = UIFactory::OnClick(info, cell, &UICustomerQuestRewardCell::OnClickInfo);
    return cell;
}

// --- the screen -------------------------------------------------------------------------------

bool UICustomerQuest::SetCustomerQuest(int32_t characterId) {
    auto* mgr = CustomerQuestManager::Current();
    quest_ = mgr ? mgr->GetQuestAtCharacter(characterId) : nullptr;
    characterId_ = characterId;
    // A quest row whose characterId is 0 is treated like no quest at all. The caller gets false
    // and must not open the screen, since none of its texts or cells have been filled for this
    // character.
    if (!quest_ || quest_->Prop.characterId == 0) {
        return false;
    }
    const auto& p = quest_->Prop;
    if (txtTitle) {
        Localize_TMP::Localize(*txtTitle, fmt::format("customer_quest_{}", characterId));
    }
    if (txtStartLine) {
        Localize_TMP::Localize(*txtStartLine, fmt::format("customer_quest_start_{}", characterId));
    }
    if (imgCharacter) {
        imgCharacter->SetSprite(GameResLoader::Character(characterId));
    }
    if (trReward) {
        std::vector<size_t> rewards;
        // A clear reward needs both a type and a quantity, so 4 types with 3 quantities give 3
        // cells. A missing value does not drop the reward; it is passed on as an empty string.
        for (size_t i = 0; i < p.clearRewardTypes.size() && i < p.clearRewardQtys.size(); ++i) {
            rewards.push_back(i);
        }
        auto shown = GenerateCellsFromData(0, 0).Generate<size_t, UICustomerQuestRewardCell>(
            rewards, *trReward, [&p](size_t i, UICustomerQuestRewardCell& cell) {
                // The place follows the cell's index under the row. Steps of 120 leave a gap of 10
                // between cells 110 wide: index 1 sits at -60, index 2 at 60 and index 3 at 180.
                const auto n = static_cast<float>(cell.transform().GetSiblingIndex());
                cell.transform().rectTransform()->SetAnchoredPosition({-180 + n * 120, 0});
                cell.SetItem(p.clearRewardTypes[i], p.clearRewardQtys[i],
                             i < p.clearRewardValues.size() ? p.clearRewardValues[i] : "");
            });
        rewardCells_.assign(shown.begin(), shown.end());
    }
    if (rootListCell) {
        std::vector<int> steps;
        // The number of reward types decides how many steps there are; SetQuest copes with the
        // other lists being shorter.
        for (size_t i = 0; i < p.completeRewardTypes.size(); ++i) {
            steps.push_back(static_cast<int>(i));
        }
        engine::Ref<UICustomerQuest> self(this);
        CustomerQuest* quest = quest_;
        auto shown = GenerateCellsFromData(0, 0).Generate<int, UICustomerQuestListCell>(
            steps, *rootListCell, [self, quest](int i, UICustomerQuestListCell& cell) {
                // Each step sits one cell height plus the gap below the one before. With cells 120
                // high that is 130, so the first three are at 190, 60 and -70.
                cell.transform().rectTransform()->SetAnchoredPosition(
                    {0, kListTop -
                            static_cast<float>(i) * (UICustomerQuestListCell::kHeight + kCellGap)});
                // The cell keeps this function, so it holds a Ref to the screen and tests it at
                // the time of the claim.
                cell.onReceived = [self] {
                    if (self) {
                        self->UpdateUI();
                    }
                };
                cell.SetQuest(quest, i);
            });
        // Has to be in place before UpdateUI below, which judges the clear button by the cells in
        // this list; with the old list it would go by the steps of the quest shown before.
        listCells.assign(shown.begin(), shown.end());
    }
    UpdateUI();
    return true;
}

// Start mode shows the request and list mode the steps, never both panels together. It changes
// visibility alone, so the content has to come from SetCustomerQuest.
UICustomerQuest& UICustomerQuest::SetUIType(UIType type) {
    uiType_ = type;
    Shown(goStartPanel.get(), type == UIType::StartMode);
    Shown(goListPanel.get(), type == UIType::ListMode);
    return *this;
}

void UICustomerQuest::UpdateUI() {
    // A cell that no longer exists counts as claimed, and so does an empty list, which leaves the
    // decision to IsAllComplete.
    bool everyStep = std::all_of(listCells.begin(), listCells.end(),
                                 [](const auto& c) { return !c || c->IsReceived(); });
    // Reaching the goals is not enough: the reward of each listed step has to be claimed as well
    // before the quest can be cleared.
    bool clearable = quest_ && quest_->IsAllComplete() && everyStep;
    if (btnReceive) {
        btnReceive->SetInteractable(clearable);
    }
    for (auto& cell : listCells) {
        if (cell) {
            cell->UpdateUI();
        }
    }
}

void UICustomerQuest::OnClickReward() {
    auto* mgr = CustomerQuestManager::Current();
    if (!mgr || !quest_) {
        return;
    }
    bool everyStep = std::all_of(listCells.begin(), listCells.end(),
                                 [](const auto& c) { return !c || c->IsReceived(); });
    // The claims are tested again at the press, not taken from the button's last refresh. If the
    // manager refuses to clear the quest, the screen stays open.
    if (!everyStep || !mgr->ClearQuest(characterId_)) {
        return;
    }
    Close();
}

void UICustomerQuest::OnClickInfo() {
    if (rewardInfos) {
        rewardInfos->SetActive(!rewardInfos->activeSelf());
    }
}

void UICustomerQuest::OnWillOpen() {
    // The same screen object serves every opening, so an explanation left showing last time is
    // hidden again, and the counts are read afresh.
    Shown(rewardInfos.get(), false);
    UpdateUI();
}

// The screen is filled before the mode and the close callback are set, so a failed call leaves the
// callback of an earlier opening in place. When this returns false the given onClose is dropped
// without being called, and the caller has to carry on by itself.
bool UICustomerQuest::OpenFor(int32_t characterId, UIType type, std::function<void()> onClose) {
    auto* views = UIViews::Instance();
    auto* view = views ? views->Get<UICustomerQuest>(kName) : nullptr;
    if (!view) {
        engine::Log::Error("CustomQuest", "no customer-quest screen for character {}", characterId);
        return false;
    }
    if (!view->SetCustomerQuest(characterId)) {
        return false;
    }
    view->SetUIType(type);
    view->onClose = std::move(onClose);
    view->Open();
    return true;
}

UICustomerQuest* UICustomerQuest::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UICustomerQuest>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;

    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(252, 246, 255), OrderArt::kPanel);
    view->txtTitle = UIFactory::Label("txtTitle", &page->transform(), {kPageWidth - 160, 60},
                                      {0, kPageHeight / 2 - 56}, "", 36, kInk);
    auto* face =
        UIFactory::Rect("imgCharacter", &page->transform(), {150, 150}, {0, kPageHeight / 2 - 180});
    view->imgCharacter = face->AddComponent<engine::Image>();
    view->imgCharacter->SetPreserveAspect(true);
    // Belongs to the page and not to either panel, so it stays available in both modes.
    auto* close =
        OrderArt::CloseButton(&page->transform(), {kPageWidth / 2 - 48, kPageHeight / 2 - 48});

    // The start panel: the character's request and the way to its steps.
    auto* start = UIFactory::Rect("goStartPanel", &page->transform(), {kPageWidth, 500}, {0, -60});
    view->goStartPanel = start;
    view->txtStartLine = UIFactory::Label("txtStartLine", &start->transform(),
                                          {kPageWidth - 80, 220}, {0, 100}, "", 26, kInk);
    view->txtStartLine->SetAlignment(engine::TextAnchor::MiddleCenter);
    auto* go = OrderArt::Soften(UIFactory::Button("btnStart", &start->transform(), {260, 80},
                                                  {0, -120}, "customer_quest_btn_steps",
                                                  engine::Color::FromRgba8(150, 110, 220)));

    // The list panel: the steps, the clear rewards and the clear button.
    auto* list = UIFactory::Rect("goListPanel", &page->transform(), {kPageWidth, kPageHeight});
    view->goListPanel = list;
    auto* steps = UIFactory::Rect("rootListCell", &list->transform(), {kPageWidth, kPageHeight});
    view->rootListCell = steps;
    // The template that the step cells are generated from. It stays inactive because it has no
    // quest and would show as a blank step; the reward row below has one of its own.
    UICustomerQuestListCell::Build(&steps->transform())->gameObject().SetActive(false);
    auto* rewards = UIFactory::Rect("trReward", &list->transform(), {kPageWidth, 120},
                                    {0, -kPageHeight / 2 + 190});
    view->trReward = rewards;
    UICustomerQuestRewardCell::Build(&rewards->transform())->gameObject().SetActive(false);
    view->btnReceive = OrderArt::Soften(
        UIFactory::Button("btnReceive", &list->transform(), {300, 80}, {0, -kPageHeight / 2 + 70},
                          "customer_quest_btn_clear", engine::Color::FromRgba8(104, 176, 110)));
    auto* info = OrderArt::Soften(UIFactory::Button("btnInfo", &list->transform(), {48, 48},
                                                    {kPageWidth / 2 - 50, -kPageHeight / 2 + 190},
                                                    "", engine::Color::FromRgba8(120, 170, 220)));
    if (auto* label = info->transform().Find("txtLabel")) {
        label->gameObject().GetComponent<engine::Text>()->SetText("?");
    }
    auto* infos = UIFactory::Rect("rewardInfos", &list->transform(), {kPageWidth - 80, 80},
                                  {0, -kPageHeight / 2 + 280});
    UIFactory::Panel(infos, engine::Color::FromRgba8(60, 52, 46, 220), OrderArt::kPanel);
    UIFactory::Label("txtInfo", &infos->transform(), {kPageWidth - 100, 70}, {},
                     "customer_quest_clear_info", 20, engine::Color::White());
    infos->SetActive(false);
    view->rewardInfos = infos;

    engine::Ref<UICustomerQuest> self(view);
    view->clicks_ += UIFactory::OnClick(close, view, &UICustomerQuest::Close);
    // Switches the panel on the open screen and leaves the quest untouched. The Ref guards against
    // a press that arrives after the view is gone.
    view->clicks_ += go->onClick.Subscribe([self] {
        if (self) {
            self->SetUIType(UIType::ListMode);
        }
    });
    view->clicks_ += UIFactory::OnClick(view->btnReceive, view, &UICustomerQuest::OnClickReward);
    view->clicks_ += UIFactory::OnClick(info, view, &UICustomerQuest::OnClickInfo);
    // The finished screen is hidden before it is registered, so it stays out of sight until
    // OpenFor opens it.
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
