/*
 * Runs the season event's board screen: the mission ladder, the merge board, the generator that
 * throws stock items onto it and the total reward. Build makes the static layout only; the board,
 * mission cells and level strip wait for the first opening with a season, because their content
 * depends on the event. From then on Refresh redraws all changing parts from the season's model,
 * called by signals, by clicks and once a second by Update. The generator is driven by raw input
 * in Update and not by a click handler, so that a tap and a hold can share it. Progress is saved
 * on closing and after the total reward is taken.
 */
#include "game/events/UISeasonEventBoard.h"

#include <algorithm>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/GameString.h"
#include "game/events/EventBoardController.h"
#include "game/events/EventItemBehaviour.h"
#include "game/events/EventMission.h"
#include "game/events/SeasonEvents.h"
#include "game/events/UISeasonEvents.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 680 x 1180 page: the title and countdown on top, the mission strip, the grand
// prize at its right, the board, and the generator with its count below.
constexpr float kPageWidth = 680;
constexpr float kPageHeight = 1180;
constexpr float kBoardSide = 600;
constexpr float kMissionCell = 88;
// Counted down in Update from the moment ShowMessage sets it.
constexpr double kMessageSeconds = 1.6;
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);

// Makes a rect and puts a picture on it, for the many icons of this screen.
engine::Image* Picture(const char* name, engine::Transform* parent, engine::Vec2 size,
                       engine::Vec2 at = {}) {
    return UIFactory::Picture(UIFactory::Rect(name, parent, size, at));
}

} // namespace

// Returns false, with nothing opened, when no season is open or the screen is not registered, so
// the caller can react.
bool UISeasonEventBoard::OpenScreen() {
    auto* season = SeasonEvents::Current();
    auto* views = UIViews::Instance();
    auto* view = views ? views->Get<UISeasonEventBoard>(kName) : nullptr;
    if (!season || !season->IsOpen() || !view) {
        return false;
    }
    view->Open();
    return true;
}

UISeasonEventBoard* UISeasonEventBoard::Build(UIViews& views) {
    auto* root = UIFactory::Fill(kName, &views.transform());
    auto* view = root->AddComponent<UISeasonEventBoard>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(250, 246, 255));
    view->txtTitle = UIFactory::Label("txtTitle", &page->transform(), {kPageWidth - 160, 56},
                                      {0, kPageHeight / 2 - 50}, "", 36, kInk);
    view->txtTime = UIFactory::Label("txtTime", &page->transform(), {kPageWidth - 160, 36},
                                     {0, kPageHeight / 2 - 96}, "", 24, kInk);
    auto* close = UIFactory::Button("btnClose", &page->transform(), {64, 64},
                                    {kPageWidth / 2 - 48, kPageHeight / 2 - 48}, "",
                                    engine::Color::FromRgba8(200, 120, 110));
    if (auto* label = close->transform().Find("txtLabel")) {
        label->gameObject().GetComponent<engine::Text>()->SetText("\u2715");
    }
    auto* missions = UIFactory::Rect("missionRoot", &page->transform(), {kPageWidth - 160, 170},
                                     {-70, kPageHeight / 2 - 210});
    view->missionRoot = missions;
    // The ladder's slider: how far the paid missions have come.
    auto* bar = UIFactory::Rect("missionProgress", &page->transform(), {kPageWidth - 180, 14},
                                {-70, kPageHeight / 2 - 312});
    UIFactory::Panel(bar, engine::Color::FromRgba8(226, 214, 236))->SetRaycastTarget(false);
    auto* fill = UIFactory::Fill("fill", &bar->transform(), {2, 2}, {-2, -2});
    view->missionProgress = UIFactory::Panel(fill, engine::Color::FromRgba8(150, 120, 220));
    view->missionProgress->SetRaycastTarget(false);
    // Refresh moves this slider by its fill amount, from 0 for empty to 1 for full.
    view->missionProgress->SetType(engine::Image::Type::Filled);
    view->missionProgress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->missionProgress->SetFillAmount(0);
    auto* total = UIFactory::Button("btnTotalReward", &page->transform(), {120, 150},
                                    {kPageWidth / 2 - 80, kPageHeight / 2 - 210}, "",
                                    engine::Color::FromRgba8(255, 226, 170));
    view->btnTotalReward = &total->gameObject();
    view->imgTotalReward = Picture("itemImg", &total->transform(), {90, 90}, {0, 14});
    UIFactory::Label("txtTotal", &total->transform(), {120, 30}, {0, -56}, "season_total_reward",
                     18, kInk);

    auto* boardGo =
        UIFactory::Rect("eventBoard", &page->transform(), {kBoardSide, kBoardSide}, {0, -40});
    // Only the component is added here; EnsureBoard creates the board itself, as that needs the
    // event and the main board.
    view->controller = boardGo->AddComponent<EventBoardController>();

    // No click is subscribed for this button: Update reads the press on its area and calls
    // OnGenerate.
    auto* generator =
        UIFactory::Button("btnGenerator", &page->transform(), {200, 130},
                          {0, -kPageHeight / 2 + 90}, "", engine::Color::FromRgba8(196, 222, 255));
    view->btnGenerator = &generator->gameObject();
    view->imgNext = Picture("currentItem", &generator->transform(), {90, 90}, {-40, 0});
    view->txtCount = UIFactory::Label("currentItemValue", &generator->transform(), {80, 50},
                                      {50, 0}, "", 32, kInk);
    view->levelStrip_ = UIFactory::Rect("levelStrip", &page->transform(), {kPageWidth - 40, 56},
                                        {0, -kPageHeight / 2 + 196});
    // Lies almost over the level strip, its centre 16 units lower, and is visible only while a
    // message runs.
    view->txtMessage = UIFactory::Label("txtMessage", &page->transform(), {kPageWidth - 40, 40},
                                        {0, -kPageHeight / 2 + 180}, "", 22, kInk);
    view->txtMessage->gameObject().SetActive(false);

    engine::Ref<UISeasonEventBoard> self(view);
    // Lets the board report problems by string id without knowing this screen.
    view->controller->onMessage = [self](const std::string& id) {
        if (self) {
            self->ShowMessage(id);
        }
    };
    view->subs_ += UIFactory::OnClick(close, view, &UISeasonEventBoard::Close);
    view->subs_ += UIFactory::OnClick(total, view, &UISeasonEventBoard::OnClickTotalReward);
    root->SetActive(false);
    views.Add(kName, view);
    return view;
}

// A change of season closes the screen if it is open, since its cells and board were made for the
// event before.
void UISeasonEventBoard::Init() {
    if (auto* season = SeasonEvents::Current()) {
        engine::Ref<UISeasonEventBoard> self(this);
        subs_ += season->onChanged.Subscribe([self] {
            if (self && self->isOpen()) {
                self->Close();
            }
        });
    }
}

// Does its work once: after CreateBoard the IsCreated test turns later calls away, which also
// keeps the subscriptions below from piling up. If the season, its mission or the main board is
// not there yet, nothing is made and the next opening tries again.
void UISeasonEventBoard::EnsureBoard() {
    auto* season = SeasonEvents::Current();
    auto* main = BoardController::Current();
    if (!season || !season->Mission() || !main || !controller || controller->IsCreated()) {
        return;
    }
    // The board's first visit of a new edition wipes it (and the ladder's count) before the
    // ladder loads its progress.
    controller->CreateBoard(season->ActiveType(), season->FirstOpenKey(), main->Mgr(),
                            *season->Mission(), kBoardSide);
    season->Mission()->CreateMission();
    // Has to follow CreateMission, so that the items already on the board are updated against the
    // loaded ladder; the OnUpdate handler repeats the same pass after each change.
    for (auto* item : controller->GetBoardItems()) {
        item->UpdateLastValue();
    }
    engine::Ref<UISeasonEventBoard> self(this);
    subs_ += season->Mission()->OnUpdate.Subscribe([self] {
        if (!self || !self->controller) {
            return;
        }
        for (auto* item : self->controller->GetBoardItems()) {
            item->UpdateLastValue();
        }
    });
    subs_ += season->Mission()->OnMissionCompleted.Subscribe([self](int32_t) {
        if (self) {
            self->Refresh();
        }
    });
    // A change in the stock redraws the generator's picture and count, whoever caused it.
    subs_ += season->Display()->OnValentineUpdateQuantity.Subscribe([self](int32_t) {
        if (self) {
            self->Refresh();
        }
    });
    BuildMissionCells();
    BuildLevelStrip();
}

// Builds one small cell for each level of the event's item group. The test on levelCells_ keeps a
// second call from doubling the cells and the subscription.
void UISeasonEventBoard::BuildLevelStrip() {
    auto* season = SeasonEvents::Current();
    if (!season || !levelStrip_ || !levelCells_.empty()) {
        return;
    }
    const auto group = static_cast<int32_t>(season->ActiveType());
    std::vector<int32_t> levels;
    // Levels are found by asking for 1, 2, 3 and so on until an item is missing, so the values of
    // a group must follow each other without a gap to be shown in full.
    for (int32_t value = 1; GameResLoader::FindItem(group, value); ++value) {
        levels.push_back(value);
    }
    constexpr float kCell = 56;
    const float step = kCell + 8;
    // Centres the row: five levels with a step of 64 start at -128 and end at 128. Ten cells span
    // 9 * 64 + 56 = 632 and still fit the strip's 640.
    const float first = -step * static_cast<float>(levels.size() - 1) / 2.f;
    for (size_t i = 0; i < levels.size(); ++i) {
        auto* cell =
            UIFactory::Rect("level_" + std::to_string(levels[i]), &levelStrip_->transform(),
                            {kCell, kCell}, {first + step * static_cast<float>(i), 0});
        // Reaches 4 units past the cell on each side, half of the gap of 8, so it shows as a frame
        // without covering a neighbour.
        auto* highlight = UIFactory::Fill("highlight", &cell->transform(), {-4, -4}, {4, 4});
        UIFactory::Panel(highlight, engine::Color::FromRgba8(255, 200, 80))
            ->SetRaycastTarget(false);
        highlight->SetActive(false);
        Picture("icon", &cell->transform(), {kCell - 6, kCell - 6})
            ->SetSprite(GameResLoader::BoardItem(group, levels[i]));
        UIFactory::Label("index", &cell->transform(), {24, 20}, {kCell / 2 - 8, -kCell / 2 + 8}, "",
                         14, kInk)
            ->SetText(std::to_string(levels[i]));
        levelCells_.push_back({highlight, levels[i]});
    }
    engine::Ref<UISeasonEventBoard> self(this);
    subs_ += GameEvents::OnEventBoardSelected().Subscribe([self](int32_t value) {
        if (self) {
            self->UpdateHighlight(value);
        }
    });
}

// Lights the cells of the given value and clears the others; a value outside the strip clears them
// all.
void UISeasonEventBoard::UpdateHighlight(int32_t value) {
    for (auto& cell : levelCells_) {
        if (cell.highlight) {
            cell.highlight->SetActive(cell.value == value);
        }
    }
}

// Creates the ladder's cells once and fills what stays fixed for the event: item, reward and
// quantity. The goal text and the dim overlay are left to Refresh.
void UISeasonEventBoard::BuildMissionCells() {
    auto* season = SeasonEvents::Current();
    if (!season || !season->Mission() || !missionRoot || !missionViews_.empty()) {
        return;
    }
    const auto& settings = *season->Settings();
    int count = season->Mission()->MissionCellsCount();
    float step = kMissionCell + 4;
    // Centres the cells: with five of them the step of 92 puts the first at -184 and the last at
    // 184.
    float first = -step * static_cast<float>(count - 1) / 2.f;
    for (int i = 0; i < count; ++i) {
        auto name = "mission_" + std::to_string(i + 1);
        auto* cell = UIFactory::Rect(name, &missionRoot->transform(), {kMissionCell, 166},
                                     {first + step * static_cast<float>(i), 0});
        UIFactory::Panel(cell, engine::Color::FromRgba8(255, 255, 255));
        MissionView view;
        view.image = Picture("missionImage", &cell->transform(), {64, 64}, {0, 44});
        view.goal = UIFactory::Label("missionGoal", &cell->transform(), {kMissionCell, 26}, {0, 2},
                                     "", 20, kInk);
        view.reward = Picture("rewardImage", &cell->transform(), {44, 44}, {0, -40});
        view.rewardQty = UIFactory::Label("rewardQty", &cell->transform(), {kMissionCell, 22},
                                          {0, -70}, "", 16, kInk);
        auto* dim = UIFactory::Fill("dim", &cell->transform());
        UIFactory::Panel(dim, engine::Color::FromRgba8(90, 160, 110, 110))->SetRaycastTarget(false);
        view.dim = dim;
        // Missions and rewards are paired by index, so both lists need an entry for each cell that
        // the mission counts.
        const auto& mission = settings.missionProperties[i];
        view.image->SetSprite(GameResLoader::Item(ItemType::BoardItem, mission.itemValue));
        const auto& reward = settings.rewardProperties[i];
        view.reward->SetSprite(GameResLoader::Item(reward.itemType, reward.itemValue));
        view.rewardQty->SetText(std::to_string(reward.qty));
        missionViews_.push_back(std::move(view));
    }
    const auto& total = settings.totalReward;
    imgTotalReward->SetSprite(GameResLoader::Item(total.itemType, total.itemValue));
}

// Redraws everything that can change and alters no progress, so it may be called at any time.
// Before EnsureBoard has run there are no mission cells and that loop does nothing.
void UISeasonEventBoard::Refresh() {
    auto* season = SeasonEvents::Current();
    if (!season || !season->Settings()) {
        return;
    }
    txtTitle->SetText(GameString::BoardItemGroupName(static_cast<int32_t>(season->ActiveType())));
    txtTime->SetText(StringTables::Current().Get("season_ends_in", {season->LeftTime()}));
    if (auto* mission = season->Mission()) {
        // Stops at the shorter list, so cells and views may differ in number.
        for (size_t i = 0; i < missionViews_.size() && i < mission->Cells().size(); ++i) {
            const auto& cell = mission->Cells()[i];
            missionViews_[i].goal->SetText(std::to_string(cell.progress) + "/" +
                                           std::to_string(cell.goal));
            missionViews_[i].dim->SetActive(cell.IsComplete());
        }
        // The button reacts only while the total reward can be taken.
        btnTotalReward->GetComponent<engine::Button>()->SetInteractable(mission->CanReceive());
        // Keeps the index within the table of progress values: -1 before the first mission becomes
        // 0, and anything above 7 becomes 7.
        int32_t done = std::clamp(mission->LastMissionIndex(), 0, 7);
        missionProgress->SetFillAmount(EventMission::missionProgressValues[done]);
    }
    if (auto* display = season->Display()) {
        // next is the item that the generator would throw now. With an empty stock the picture
        // falls back to the group's level 1.
        auto next = display->GetEventItem();
        imgNext->SetSprite(
            GameResLoader::BoardItem(display->ContentsGroup(), next ? next->Value : 1));
        // Counts only the next item and not the whole stock: with three of level 1 and five of
        // level 2, and level 2 next, it shows 5. An empty stock shows 0.
        int32_t count = 0;
        for (const auto& [key, qty] : display->EventItems()) {
            if (next && key.Value == next->Value) {
                count = qty;
            }
        }
        txtCount->SetText(std::to_string(count));
    }
}

// The order matters: EnsureBoard loads the ladder and makes its cells, the reward check works on
// that ladder, and Refresh then shows the result of both.
void UISeasonEventBoard::OnWillOpen() {
    EnsureBoard();
    if (auto* season = SeasonEvents::Current(); season && season->Mission()) {
        season->Mission()->GetRewardCheck();
    }
    Refresh();
}

void UISeasonEventBoard::OnClose() {
    // Drops a press still held while the screen closes, so it cannot go on throwing items at the
    // next opening.
    pressedFor_ = -1;
    SeasonEvents::Save();
}

// Takes an id from the string table. A new message replaces the one on show and starts the time
// again.
void UISeasonEventBoard::ShowMessage(const std::string& stringId) {
    txtMessage->SetText(StringTables::Current().Get(stringId));
    txtMessage->gameObject().SetActive(true);
    messageLeft_ = kMessageSeconds;
}

// Throws the next stock item onto the board and returns whether it landed. It refuses without
// feedback when the board is not created or the season has closed.
bool UISeasonEventBoard::OnGenerate() {
    auto* season = SeasonEvents::Current();
    auto* display = season ? season->Display() : nullptr;
    if (!display || !controller || !controller->IsCreated() || !season->IsOpen()) {
        return false;
    }
    auto next = display->GetEventItem();
    if (!next) {
        ShowMessage("season_stock_empty");
        // An empty stock offers the event's packages.
        if (auto* screens = UISeasonEvents::Current()) {
            screens->OpenScreen(EValentineCellType::Package);
        }
        return false;
    }
    // The throw starts at the centre of the generator's picture: a rect at x 100 with width 90
    // gives 145.
    auto area = imgNext->transform().rectTransform()->worldRect();
    bool thrown = controller->ThrowItem(next->Group, next->Value,
                                        {area.x + area.width / 2, area.y + area.height / 2});
    if (thrown) {
        // The stock is reduced only after the board has taken the item, so a full board costs the
        // player nothing.
        display->ConsumeItem();
    } else {
        ShowMessage("no_empty_cell");
    }
    // Sound and vibration answer each attempt with an item in stock, even when the board had no
    // room.
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    GameSound::PlayEffect("spawn", 0.5f);
    Refresh();
    return thrown;
}

void UISeasonEventBoard::OnClickTotalReward() {
    auto* season = SeasonEvents::Current();
    // Saves at once when the reward was really given; the screen is redrawn in either case.
    if (season && season->Mission() && season->Mission()->ReceiveTotal()) {
        SeasonEvents::Save();
    }
    Refresh();
}

void UISeasonEventBoard::Update() {
    double dt = engine::Time::Get().unscaledDeltaTime;
    // The first test makes the hiding happen once, when the time runs out, and not on each later
    // frame.
    if (messageLeft_ > 0 && (messageLeft_ -= dt) <= 0) {
        txtMessage->gameObject().SetActive(false);
    }
    if ((secondLeft_ -= dt) <= 0) {
        secondLeft_ = 1;
        // Keeps the countdown moving even when no signal arrives.
        Refresh();
    }
    // The generator: a tap throws one on release, a hold throws after 0.3 s and then every
    // 0.1 s until the finger lifts.
    auto& input = engine::Input::Get();
    auto area = btnGenerator->transform().rectTransform()->worldRect();
    // Focus and position are tested only when the press begins, so a press starts on the generator
    // of the focused screen, but a hold goes on when the finger slides off it.
    if (input.GetMouseButtonDown() && GetFocusedView() == this &&
        area.Contains(input.mousePosition())) {
        // pressedFor_ holds the seconds of the current press; -1 means that there is none.
        pressedFor_ = 0;
        repeatIn_ = THROTTLING_ENTER_DELAY;
    } else if (pressedFor_ >= 0 && input.GetMouseButton()) {
        pressedFor_ += dt;
        // Throws at most once per frame. Held for a little over 0.5 s, the generator throws at
        // about 0.3, 0.4 and 0.5 s.
        if ((repeatIn_ -= dt) <= 0) {
            OnGenerate();
            // Adds to the remainder instead of setting it, so a late frame does not slow the
            // rhythm: 0.02 s too late makes the next wait 0.08 s.
            repeatIn_ += THROTTLING_TIME;
        }
    } else if (pressedFor_ >= 0) {
        // A release after 0.2 s is a tap and throws one item. From the delay on, the hold has
        // already thrown, so the release adds nothing.
        if (pressedFor_ < THROTTLING_ENTER_DELAY) {
            OnGenerate();
        }
        pressedFor_ = -1;
    }
}

} // namespace game
