/*
 * Carries the season from start-up to its close: the calendar's active type picks the settings,
 * and without them no stock or mission ladder is created. Start has to come first, since the
 * queries read what it sets and until then answer closed, empty or zero time. Tick then decides
 * the button each second, raises onSecond and, once the calendar reports the close, pays what was
 * earned, saves and raises onChanged. The closed flag set there shuts the button, the merges' feed
 * and the stock together.
 */
#include "game/events/SeasonEvents.h"

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/json/StateReport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/BoardManager.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/events/EventBoardController.h"
#include "game/events/EventScheduleManager.h"
#include "game/events/UISeasonEventBoard.h"
#include "game/events/UISeasonEvents.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

constexpr const char* kSource = "SeasonEvents";

} // namespace

SeasonEvents::SeasonEvents() = default;
SeasonEvents::~SeasonEvents() = default;

SeasonEvents* SeasonEvents::Current() {
    // The run is asked for the interface, so the cast gives null both when it holds none and when
    // the object behind it is another implementation.
    return dynamic_cast<SeasonEvents*>(GameRun::FindCurrent<IEventStockLinks>());
}

void SeasonEvents::Start(EventScheduleManager& calendar, const GameTables& tables) {
    calendar_ = &calendar;
    // Registered before the early returns, so a run without a season still has a report: null as
    // the active type, closed, with empty stock and missions.
    report_ = engine::StateReport::Add("season", [this] { return Report(); });
    auto type = calendar.GetActiveEventType();
    if (type == ContentsType::None) {
        return;
    }
    settings_ = tables.SeasonEvent(type);
    if (settings_ == nullptr) {
        engine::Log::Warn(kSource, "the active season {} has no settings; it stays closed",
                          engine::EnumToString(type));
        return;
    }
    display_ = std::make_unique<EventBoardItemDisplay>(static_cast<int32_t>(type));
    // The reset check runs before the display is initialized and the mission is built, so neither
    // starts from what an edition that is over left behind. Its last argument says whether this
    // edition's board was already visited.
    UISeasonEvents::ResetAllIfDue(
        *settings_, calendar.GetCloseTime(type), *display_,
        UserAPI::GetBoardData().isInitEventBoard.contains(FirstOpenKey()));
    display_->InitializeDisplay();
    mission_ = std::make_unique<EventMission>(*settings_);
    // A visited edition's ladder loads now; a new edition's waits for the board's first visit,
    // which wipes the board and the count first.
    if (UserAPI::GetBoardData().isInitEventBoard.contains(FirstOpenKey())) {
        mission_->CreateMission();
    }
    // When the flag is already up here, Tick stops after raising onSecond and does not enter its
    // closing steps.
    closed_ = calendar.MarkClosedIfOver(type, TimeProvider::Now());
}

ContentsType SeasonEvents::ActiveType() const {
    return settings_ ? settings_->ContentsType : ContentsType::None;
}

std::string SeasonEvents::FirstOpenKey() const {
    if (!settings_ || !calendar_) {
        return {};
    }
    // The close date tells one edition of a theme from the next: a key K closing on 14 February
    // 2025 gives K/250214. The same theme with another close date therefore counts as not visited
    // yet.
    return settings_->InitSeasonEventKey + "/" +
           calendar_->GetCloseTime(settings_->ContentsType).ToString("yyMMdd");
}

bool SeasonEvents::IsOpen() const {
    // The null tests stand first because the later terms go through both pointers. The level is
    // read at each call, so reaching unlockLevel shows the button at the next Tick with no event
    // needed.
    return settings_ && calendar_ && !closed_ &&
           calendar_->SeasonEventChance(settings_->ContentsType) &&
           UserAPI::GetLevelData().Level >= settings_->unlockLevel;
}

std::string SeasonEvents::LeftTime() const {
    return settings_ && calendar_ ? calendar_->GetLeftTime(settings_->ContentsType) : "00:00:00";
}

void SeasonEvents::BindButton(engine::GameObject* target) {
    // Stored even when null, so that UpdateButton and StockTarget let go of the former button.
    button = target;
    if (!target) {
        return;
    }
    // An existing icon child is kept, so binding the same button again does not stack a second
    // picture.
    if (settings_ && !target->transform().Find("icon")) {
        auto* icon = UIFactory::Rect("icon", &target->transform(), {64, 64});
        auto* image = icon->AddComponent<engine::Image>();
        image->SetSprite(
            GameResLoader::BoardItem(static_cast<int32_t>(settings_->ContentsType), 1));
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
    }
    if (auto* press = target->GetComponent<engine::Button>()) {
        click_ = press->onClick.Subscribe([this] {
            // openEntry is looked up at the tap, not at binding, so it may be set after the button
            // is bound.
            if (openEntry) {
                openEntry();
            } else {
                UISeasonEventBoard::OpenScreen();
            }
        });
    }
    UpdateButton();
}

void SeasonEvents::UpdateButton() {
    // Tick comes here every second, so SetActive is called only when the state really changes.
    if (auto* go = button.get(); go && go->activeSelf() != IsOpen()) {
        go->SetActive(IsOpen());
    }
}

void SeasonEvents::Tick() {
    UpdateButton();
    // Raised before the closed test, so listeners keep their seconds without a season and after
    // its close.
    onSecond.Raise();
    if (!settings_ || !calendar_ || closed_) {
        return;
    }
    if (!calendar_->MarkClosedIfOver(settings_->ContentsType, TimeProvider::Now())) {
        return;
    }
    // Set before the payouts, so the steps below run once in a run and onChanged listeners already
    // see IsOpen as false.
    closed_ = true;
    // What the player earned stays theirs: done missions are paid and an earned grand prize
    // that was not claimed is paid now, once.
    if (mission_ && !mission_->Cells().empty()) {
        mission_->GetRewardCheck();
        mission_->ReceiveTotal();
    }
    if (auto* board = EventBoardController::Current(); board && board->IsCreated()) {
        board->SaveData(0, 0, true);
    }
    // Written after the payouts and the board's own save, so that one write holds the prizes and
    // the last board.
    UserAPI::SaveAllData(false);
    UpdateButton();
    onChanged.Raise();
}

int32_t SeasonEvents::FeedingEventGroup() {
    // Zero means there is no event to feed, also for a player whose level is still below
    // unlockLevel.
    return IsOpen() && display_ ? display_->ContentsGroup() : 0;
}

void SeasonEvents::AddStockItem(int32_t group, int32_t value, int32_t qty) {
    // A looser test than FeedingEventGroup: neither the level nor the calendar is asked, only that
    // a stock exists and the season was not closed.
    if (display_ && !closed_) {
        display_->SetEventItem(group, value, qty);
    }
}

nlohmann::ordered_json SeasonEvents::Report() const {
    nlohmann::ordered_json report;
    auto type = ActiveType();
    report["active"] = type == ContentsType::None
                           ? nlohmann::ordered_json()
                           : nlohmann::ordered_json(engine::EnumToString(type));
    report["open"] = IsOpen();
    report["timeLeft"] = LeftTime();
    nlohmann::ordered_json stock = nlohmann::ordered_json::object();
    if (display_) {
        for (const auto& [key, qty] : display_->EventItems()) {
            stock[std::to_string(key.Value)] = qty;
        }
    }
    report["stock"] = std::move(stock);
    nlohmann::ordered_json missions = nlohmann::ordered_json::array();
    if (mission_) {
        for (int32_t i = 0; i < mission_->MissionCellsCount(); ++i) {
            const auto& cell = mission_->Cells()[i];
            missions.push_back({{"item", ItemIdentity::Text(cell.group, cell.value)},
                                {"progress", cell.progress},
                                {"goal", cell.goal},
                                {"paid", mission_->IsRewardReceived(i)}});
        }
        report["missionsDone"] = mission_->LastMissionIndex();
        // The order of the tests matters: a finished ladder whose prize is waiting reads ready,
        // and only a finished one that can no longer receive reads claimed.
        report["totalReward"] = mission_->CanReceive()     ? "ready"
                                : mission_->AllCompleted() ? "claimed"
                                                           : "locked";
    }
    report["missions"] = std::move(missions);
    // The board as shown once built, else as saved.
    auto* board = EventBoardController::Current();
    if (board && board->IsCreated()) {
        report["board"] = board->Report();
    } else {
        nlohmann::ordered_json saved = nlohmann::ordered_json::object();
        for (const auto& [key, cell] : UserAPI::GetBoardData().onEventBoardItem) {
            // A cell with no id, or an empty one, is reported as null, so its key still shows in
            // the board.
            saved[key] = cell.id && !cell.id->empty()
                             ? nlohmann::ordered_json(ItemIdentity::Text(cell.group, cell.value))
                             : nlohmann::ordered_json();
        }
        report["board"] = std::move(saved);
    }
    if (auto* screens = UISeasonEvents::Current()) {
        auto extra = screens->Report();
        // The screens' fields join the top level, so one named like a field above replaces it.
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            report[it.key()] = std::move(it.value());
        }
    }
    return report;
}

void SeasonEvents::Save() {
    UserAPI::SaveAllData(false);
}

void SeasonEvents::ResetRecord(const EventTypeDataSO& settings) {
    // Writes zero whether or not the key exists. Neither change here saves the record; that is
    // left to a later Save.
    UserAPI::GetContentsData().eventMissionProgress.insert_or_assign(settings.CompleteKey, 0);
    UserAPI::GetBoardData().isInitEventBoard.erase(settings.InitSeasonEventKey);
}

} // namespace game
