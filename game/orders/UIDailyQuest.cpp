/*
 * Lists today's quests in a column of cells under a bar that fills as they are claimed, and pays
 * or previews the total reward. Build lays the screen out hidden and registers it under kName, the
 * key that OpenScreen looks it up by. On opening, OnWillOpen lets the quests roll over to a new
 * day before it reads them, fills the cells, then refreshes the bar. From then on a quest event or
 * a cell's claim callback leads back to UpdateProgressUI. The counts stay in the quest manager's
 * controller; the bar and the side button's badge read them afresh at each refresh.
 */
#include "game/orders/UIDailyQuest.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameResLoader.h"
#include "game/orders/OrderArt.h"
#include "game/orders/QuestManager.h"
#include "game/ui/GenerateCellsFromData.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 660 x 1040 page in the middle: the title, the bar of claimed quests with the total
// reward at its right, the five quests below and the close button in the top right corner.
constexpr float kPageWidth = 660;
constexpr float kPageHeight = 1040;
constexpr float kCellGap = 14;
// Measured upwards from the page's centre: 1040 / 2 - 250 = 270. That lies below the claim label
// under the total reward, whose lower edge is at 370 - 68 - 15 = 287.
constexpr float kListTop = kPageHeight / 2 - 250;

} // namespace

// Looked up on each call and may be null, so every caller here tests it first.
QuestManager* UIDailyQuest::Quests() {
    return QuestManager::Current();
}

bool UIDailyQuest::OpenScreen() {
    auto* views = UIViews::Instance();
    auto* view = views ? views->Get<UIDailyQuest>(kName) : nullptr;
    if (!view) {
        return false;
    }
    view->Open();
    return true;
}

void UIDailyQuest::Init() {
    // The action type is ignored, since the bar counts quests of all types. The handle is kept in
    // a member because the handler holds a bare this.
    updates_ =
        GameEvents::OnUpdateQuest().Subscribe([this](GameActionType) { UpdateProgressUI(); });
}

void UIDailyQuest::OnWillOpen() {
    GameLog::VisitContent("daily_quest");
    // The reward is a generator box, whose row the board's item data holds.
    if (auto* board = BoardController::Current(); board && imgTotalReward_) {
        imgTotalReward_->SetSprite(
            GameResLoader::BoardItem(board->Mgr().GetItemProp(QuestManager::kTotalRewardGroup,
                                                              QuestManager::kTotalRewardValue),
                                     false));
    }
    auto* quests = Quests();
    if (!quests) {
        return;
    }
    // Must come before DailyQuests: the pointers read there go into the cells, and a later reset
    // could leave the cells on the earlier day's quests.
    quests->Ctr().CheckAndResetIfNewDay();
    auto today = quests->DailyQuests();
    if (!rootCell) {
        return;
    }
    // The cells keep their callback after this method returns, so it holds a Ref and tests it
    // before use.
    engine::Ref<UIDailyQuest> self(this);
    auto shown = GenerateCellsFromData(0, 0).Generate<Quest*, UIDailyQuestCell>(
        today, *rootCell,
        [self, quests](Quest* quest, UIDailyQuestCell& cell) {
            // The place follows the sibling index, not the quest. With cells 138 high and a gap of
            // 14, index 0 is centred at 270 - 69 = 201, index 1 at 49 and index 4 at -407, whose
            // lower edge of -476 stays inside the page's bottom at -520.
            const auto i = static_cast<float>(cell.transform().GetSiblingIndex());
            cell.transform().rectTransform()->SetAnchoredPosition(
                {0, kListTop - UIDailyQuestCell::kHeight / 2 -
                        i * (UIDailyQuestCell::kHeight + kCellGap)});
            cell.OnReceiveComplete = [self] {
                if (self) {
                    self->UpdateProgressUI();
                }
            };
            // Named by the quest, so scripts find it wherever it stands.
            cell.gameObject().SetName("quest_" + std::to_string(quest->Prop().id));
            cell.SetQuest(quest, quests);
        },
        [](UIDailyQuestCell& cell) { cell.SetQuest(nullptr, nullptr); });
    cells.assign(shown.begin(), shown.end());
    UpdateProgressUI();
}

void UIDailyQuest::UpdateProgressUI() {
    auto* quests = Quests();
    if (!quests) {
        return;
    }
    auto& ctr = quests->Ctr();
    int total = ctr.TotalQuestCount();
    int claimed = ctr.CompleteQuestCount();
    bool possible = ctr.IsReceivePossibleTotalReward();
    if (txtProgress) {
        txtProgress->SetText(possible ? StringTables::Current().Get("quest_total_reward_done")
                                      : fmt::format("{}/{}", claimed, total));
    }
    if (fill) {
        // Stops the tween of an earlier refresh, or two would write the same fill amount. The new
        // one starts from the amount now shown, so the bar goes on without a jump.
        engine::Tweens::Kill(fill.get());
        engine::Ref<engine::Image> image = fill;
        // Two of five claimed gives 0.4; the casts keep an integer division from cutting that to
        // 0. With no quests the bar goes to 0 instead of dividing by zero.
        float to = total > 0 ? static_cast<float>(claimed) / static_cast<float>(total) : 0.f;
        engine::Tweens::To(
            *fill, [image] { return image ? image->fillAmount() : 0.f; },
            [image](float v) {
                if (image) {
                    image->SetFillAmount(v);
                }
            },
            to, 0.3f)
            .SetEase(engine::Ease::OutQuad);
    }
    if (goTotalRewardIndicator) {
        goTotalRewardIndicator->SetActive(possible);
    }
    // Raised at each refresh while the total reward waits, not just when it becomes ready, so a
    // listener must accept repeats. One that raises OnUpdateQuest in turn would come straight back
    // here.
    if (possible) {
        GameEvents::OnCompletePossibleDailyQuest().Raise();
    }
}

void UIDailyQuest::OnClickTotalReward() {
    auto* quests = Quests();
    if (!quests) {
        return;
    }
    // The claim is tried first and the controller decides; a refusal turns the click into a look
    // at the reward, with no refresh.
    if (!quests->Ctr().ReceiveTotalReward()) {
        UIOpenInfoView::OpenItemBook(QuestManager::kTotalRewardGroup,
                                     QuestManager::kTotalRewardValue);
        return;
    }
    UpdateProgressUI();
}

engine::Button* UIDailyQuest::BuildOpenButton(engine::Transform* parent, engine::Vec2 position,
                                              engine::Vec2 anchor) {
    // Layout: a 96 x 96 round button with the quest picture, its label below and a red badge in
    // the top right corner while a quest or the total reward can be claimed.
    constexpr engine::Vec2 kSize{96, 96};
    // Above the order bar, below the HUD.
    constexpr int kSortingOrder = 20;
    // The layer fills the screen and catches nothing itself.
    auto* layer = UIFactory::Fill("dailyQuestButton", parent);
    layer->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    auto* button =
        OrderArt::Soften(UIFactory::Button("btnDailyQuest", &layer->transform(), kSize, position,
                                           "", engine::Color::FromRgba8(255, 236, 200)));
    // The anchors come first and the position is set again after them, as an anchored position is
    // measured from the anchors.
    button->transform().rectTransform()->SetAnchors(anchor, anchor);
    button->transform().rectTransform()->SetAnchoredPosition(position);
    auto* icon = UIFactory::Rect("imgIcon", &button->transform(), {64, 64}, {0, 8});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(GameResLoader::OrderIcon());
    image->SetPreserveAspect(true);
    UIFactory::Label("txtDailyQuest", &button->transform(), {120, 28}, {0, -34},
                     "daily_quest_title_short", 18);
    auto* badge = UIFactory::Rect("goBadge", &button->transform(), {28, 28}, {36, 36});
    UIFactory::Panel(badge, engine::Color::FromRgba8(220, 70, 60), OrderArt::kPanel);
    UIFactory::Label("txtBadge", &badge->transform(), {28, 28}, {}, "", 18, engine::Color::White())
        ->SetText("!");

    // Being local to a static member function, it may call the private Quests(). It finds the
    // badge by name below the button, so this string and the one given to UIFactory::Rect must
    // stay the same.
    struct Badge : engine::Component {
        engine::SubscriptionSet subs;
        void Refresh() {
            auto* quests = Quests();
            bool on = quests && (quests->Ctr().HasCompletePossible() ||
                                 quests->Ctr().IsReceivePossibleTotalReward());
            if (auto* b = transform().Find("goBadge")) {
                b->gameObject().SetActive(on);
            }
        }
        void OnEnable() override { Refresh(); }
    };
    auto* refresher = button->gameObject().AddComponent<Badge>();
    engine::Ref<Badge> self(refresher);
    // Shared by two events: OnUpdateQuest passes an action type and needs a wrapper, while
    // OnCompleteDailyQuest takes it as it is. The subscriptions live in the component they
    // refresh.
    auto refresh = [self] {
        if (self) {
            self->Refresh();
        }
    };
    refresher->subs +=
        GameEvents::OnUpdateQuest().Subscribe([refresh](GameActionType) { refresh(); });
    refresher->subs += GameEvents::OnCompleteDailyQuest().Subscribe(refresh);
    refresher->subs += button->onClick.Subscribe([] { OpenScreen(); });
    badge->SetActive(false);
    return button;
}

UIDailyQuest* UIDailyQuest::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UIDailyQuest>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;
    const auto kInk = engine::Color::FromRgba8(60, 52, 46);

    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    UIFactory::Label("txtTitle", &page->transform(), {kPageWidth - 160, 60},
                     {0, kPageHeight / 2 - 56}, "daily_quest_title", 38, kInk);
    auto* close =
        OrderArt::CloseButton(&page->transform(), {kPageWidth / 2 - 48, kPageHeight / 2 - 48});

    // The bar of claimed quests and the total reward.
    auto* bar =
        UIFactory::Rect("progress", &page->transform(), {420, 40}, {-70, kPageHeight / 2 - 150});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 196), OrderArt::kPanel);
    auto* fillGo = UIFactory::Fill("fill", &bar->transform(), {4, 4}, {-4, -4});
    view->fill = UIFactory::Panel(fillGo, engine::Color::FromRgba8(255, 186, 84), OrderArt::kPanel);
    view->fill->SetType(engine::Image::Type::Filled);
    view->fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->fill->SetFillAmount(0);
    view->txtProgress =
        UIFactory::Label("txtProgress", &bar->transform(), {420, 40}, {}, "", 24, kInk);
    // The bar spans -280 to 140 across and this button 140 to 260, so they just meet; widening one
    // means moving the other.
    auto* total = OrderArt::Soften(UIFactory::Button("btnTotalReward", &page->transform(),
                                                     {120, 120}, {200, kPageHeight / 2 - 150}, "",
                                                     engine::Color::FromRgba8(250, 226, 180)));
    auto* chest = UIFactory::Rect("imgTotalReward", &total->transform(), {100, 100});
    auto* chestImage = chest->AddComponent<engine::Image>();
    view->imgTotalReward_ = chestImage;
    chestImage->SetPreserveAspect(true);
    auto* indicator =
        UIFactory::Rect("goTotalRewardIndicator", &total->transform(), {120, 30}, {0, -68});
    UIFactory::Panel(indicator, engine::Color::FromRgba8(104, 176, 110), OrderArt::kPanel);
    UIFactory::Label("txtTotalReady", &indicator->transform(), {120, 30}, {},
                     "daily_quest_btn_claim", 20, engine::Color::White());
    indicator->SetActive(false);
    view->goTotalRewardIndicator = indicator;

    // As large as the page and centred on it, so the cells' offsets share the centre that kListTop
    // is measured from.
    auto* list = UIFactory::Rect("rootCell", &page->transform(), {kPageWidth, kPageHeight});
    view->rootCell = list;
    // The list's template row; the list makes the rest like it.
    UIDailyQuestCell::Build(&list->transform())->gameObject().SetActive(false);

    view->clicks_ += UIFactory::OnClick(close, view, &UIDailyQuest::Close);
    view->clicks_ += UIFactory::OnClick(total, view, &UIDailyQuest::OnClickTotalReward);
    // Hidden before it is registered, so that it waits for OpenScreen to open it.
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

} // namespace game
