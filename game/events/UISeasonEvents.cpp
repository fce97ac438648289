/*
 * Builds the season's popups, binds them to the running season's models and offers them when the
 * player arrives at the street. Build has to run before Start, because Start hands data to the
 * screens Build made and skips those that are absent. Start creates the parade and daily gift
 * models, passes bare pointers to the screens, and registers the theme and three arrival popups
 * with the unlocks and the sequencer. Most screen callbacks find the object through Current() when
 * they fire, so they do nothing when there is none. The reset functions are static and work on
 * saved state without a started season.
 */
#include "game/events/UISeasonEvents.h"

#include <algorithm>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "game/data/GameRun.h"
#include "game/data/StringUtil.h"
#include "game/events/EventBoardItemDisplay.h"
#include "game/events/EventScheduleManager.h"
#include "game/events/IEventStore.h"
#include "game/events/SeasonDailyGift.h"
#include "game/events/SeasonEventParadeBody.h"
#include "game/events/SeasonEvents.h"
#include "game/events/UIDailySeasonEvent.h"
#include "game/events/UIOrderListSeasonEventCell.h"
#include "game/events/UISeasonEventBoard.h"
#include "game/events/UISeasonEventInstant.h"
#include "game/events/UISeasonEventPackage.h"
#include "game/events/UISeasonEventParade.h"
#include "game/orders/UIOrderList.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "game/unlocks/GameOpenSequence.h"
#include "game/unlocks/GameUnlockContents.h"
#include "game/unlocks/OpenSequencer.h"

namespace game {

using engine::Log;

namespace {

constexpr const char* kLog = "UISeasonEvents";
// Their places among the street's arrival popups.
constexpr int kMiniRank = 1;
constexpr int kDailyRank = 2;
constexpr int kParadeRank = 4;

// The season's popups wait for its theme to open in the unlocks.
bool SeasonUnlocked(const EventTypeDataSO& settings) {
    return GameUnlockContents::Instance().GetIsUnlockEvent(settings.ContentsType);
}

} // namespace

// Defined here because the header only forward-declares the two models, and unique_ptr needs their
// complete types to delete them.
UISeasonEvents::UISeasonEvents() = default;
UISeasonEvents::~UISeasonEvents() = default;

UISeasonEvents* UISeasonEvents::Current() {
    return GameRun::FindCurrent<UISeasonEvents>();
}

void UISeasonEvents::Build(UIViews& views) {
    page_ = UIEventPage::Build(views);
    daily_ = UIDailySeasonEvent::Build(views);
    instant_ = UISeasonEventInstant::Build(views);
    package_ = UISeasonEventPackage::Build(views);
    paradeView_ = UISeasonEventParade::Build(views);
    // Current() is asked at each tap instead of capturing this, so a tap that comes when no such
    // object exists is ignored.
    page_->openScreen = [](EValentineCellType type) {
        if (auto* self = UISeasonEvents::Current()) {
            self->OpenScreen(type);
        }
    };
    auto openBoard = [] {
        if (auto* self = UISeasonEvents::Current()) {
            self->OpenBoard();
        }
    };
    instant_->openBoard = openBoard;
}

// The unlocks decide whether a reset is due; this only supplies the work as a callback. The
// callback holds settings and display by reference, so it must not be kept beyond this call.
bool UISeasonEvents::ResetAllIfDue(const EventTypeDataSO& settings, engine::DateTime closeTime,
                                   EventBoardItemDisplay& display, bool editionStarted) {
    const bool reset = GameUnlockContents::Instance().ResetSeasonEvent(
        settings.ContentsType, closeTime, [&settings, &display] { ResetAll(settings, display); },
        editionStarted);
    if (reset) {
        Log::Info(kLog, "{}: a new yearly run; its saved state starts afresh",
                  engine::EnumToString(settings.ContentsType));
    }
    return reset;
}

// An exception ends the remaining steps, is logged and does not reach the caller; whatever was
// cleared before it stays cleared.
void UISeasonEvents::ResetAll(const EventTypeDataSO& settings, EventBoardItemDisplay& display) {
    try {
        auto& sequence = GameOpenSequence::Instance();
        sequence.ResetPopupOpened(settings.DailyPopupSequenceType);
        sequence.ResetPopupOpened(settings.MiniPopupSequenceType);
        sequence.ResetPopupOpened(settings.ParadePopupSequenceType);
        SeasonEvents::ResetRecord(settings);
        // With no current store the purchase counts are passed over and the rest is still reset.
        if (auto* store = IEventStore::Current()) {
            for (const auto& sku : settings.EventSkus) {
                store->ResetPurchaseCount(sku);
            }
        }
        // This function is static and has no instance's models at hand, so it makes temporary ones
        // from the settings just to clear their data.
        SeasonDailyGift(settings).ResetData();
        display.ResetData();
        SeasonEventParadeBody(settings.parade).ResetData();
    } catch (const std::exception& ex) {
        Log::Error(kLog, "resetting {} stopped: {}", engine::EnumToString(settings.ContentsType),
                   ex.what());
    }
}

// Without settings nothing is created or registered. The callbacks below keep the settings pointer
// and a reference to the season, so both must outlive the subscriptions held in subs_.
void UISeasonEvents::Start(SeasonEvents& season, UIOrderList* orderList) {
    const auto* settings = season.Settings();
    if (!settings) {
        return;
    }
    parade_ = std::make_unique<SeasonEventParadeBody>(settings->parade);
    // A purchase granted while the game was closed counts before anything shows the ladder.
    parade_->InitializeParade();
    // The gift stays owned here while the daily screen, the page and the arrival check hold bare
    // pointers to it. Replacing it means handing the new pointer to each of them.
    dailyGift_ = std::make_unique<SeasonDailyGift>(*settings);
    if (daily_) {
        daily_->SetGift(dailyGift_.get());
    }
    if (paradeView_) {
        paradeView_->SetBody(parade_.get());
    }
    if (package_) {
        package_->SetPackages(settings->packageSkus);
    }
    if (page_) {
        page_->SetEntries(UIEventPage::EntriesFor(settings->ContentsType));
        // Several schedule states can share one type, so a type is added just once: two openable
        // states of the same theme give one entry. Without a calendar the list stays empty.
        std::vector<ContentsType> open;
        if (auto* calendar = season.Calendar()) {
            for (const auto& state : calendar->ScheduleStates()) {
                if (state.canOpen &&
                    std::find(open.begin(), open.end(), state.type) == open.end()) {
                    open.push_back(state.type);
                }
            }
        }
        page_->SetContentsTypes(std::move(open));
        page_->dailyGiftClaimable = [gift = dailyGift_.get()] {
            // The day is checked before the question, so a page left open over a day change
            // answers for the new day.
            gift->CheckDay();
            return !gift->Day7Receive() && gift->IsReceivedPossible();
        };
    }
    // The entry button does nothing unless the event's contents are available at the moment of the
    // tap.
    season.openEntry = [] {
        if (auto* self = UISeasonEvents::Current(); self && self->page_) {
            if (EventPackageBase::IsContents()) {
                self->page_->OpenImmediate();
            }
        }
    };
    // The cell hangs under the order list's root, so without a list or root there is no cell and
    // no purchase subscription either.
    if (orderList && orderList->Root()) {
        cell_ = UIOrderListSeasonEventCell::Build(&orderList->Root()->transform());
        cell_->openBoard = [] {
            if (auto* self = UISeasonEvents::Current()) {
                self->OpenBoard();
            }
        };
        cell_->SetEventCell(orderList);
        if (package_) {
            engine::Ref<UIOrderListSeasonEventCell> cell = cell_;
            // The cell is tested when a purchase arrives, not when the subscription is made, since
            // it may be gone by then.
            subs_ += package_->OnPurchase.Subscribe([cell] {
                if (cell) {
                    cell->VisibleIndicator();
                }
            });
        }
    }

    // The unlocks' season-event row: the theme opens on the street with its start screen.
    GameUnlockContents::SeasonEvent row;
    // The calendar is fetched anew at each question because it can be absent; the answer is then
    // None here and false for the chance below.
    row.activeTheme = [&season] {
        return season.Calendar() ? season.Calendar()->GetActiveEventType() : ContentsType::None;
    };
    row.chance = [&season](ContentsType theme) {
        return season.Calendar() && season.Calendar()->SeasonEventChance(theme);
    };
    engine::Ref<UISeasonEventInstant> start = instant_;
    // Opens the start screen for the unlocks. If the screen is missing, already open or waiting in
    // the view queue, it returns early and didOpen is neither stored nor called.
    row.openStart = [start, settings](std::function<void()> didOpen) {
        if (!start || start->isOpen()) {
            return;
        }
        auto queued = ViewController::ViewOpenQueue();
        if (std::find(queued.begin(), queued.end(), start.get()) != queued.end()) {
            return;
        }
        // It is the mini popup too: the arrival does not queue it a second time.
        GameOpenSequence::Instance().SetPopupOpened(settings->MiniPopupSequenceType, true);
        // Set before Open, so the callback is in place however early the screen reports that it
        // has opened.
        start->onDidOpen = std::move(didOpen);
        start->Open();
    };
    auto& unlocks = GameUnlockContents::Instance();
    subs_ += unlocks.SetSeasonEvent(std::move(row));

    auto& sequencer = OpenSequencer::Instance();
    auto& shown = GameOpenSequence::Instance();
    engine::Ref<UISeasonEventInstant> instant = instant_;
    // Each arrival entry is a question: it returns the popup to show, or nullptr to pass. All
    // three need the event's contents, an unlocked theme and a popup not yet marked as opened.
    subs_ +=
        sequencer.Add(OpenSequencer::Queue::Arrival,
                      {"seasonMini", kMiniRank, [instant, settings, &shown]() -> ViewController* {
                           return instant && EventPackageBase::IsContents() &&
                                          SeasonUnlocked(*settings) &&
                                          !shown.GetPopupOpened(settings->MiniPopupSequenceType)
                                      ? instant.get()
                                      : nullptr;
                       }});
    engine::Ref<UIDailySeasonEvent> daily = daily_;
    auto* gift = dailyGift_.get();
    subs_ += sequencer.Add(
        OpenSequencer::Queue::Arrival,
        {"seasonDaily", kDailyRank, [daily, gift, settings, &shown]() -> ViewController* {
             if (!daily || !EventPackageBase::IsContents() || !SeasonUnlocked(*settings) ||
                 settings->dailyGifts.empty()) {
                 return nullptr;
             }
             // Reached only when the theme has gifts. It comes before the reads below so that they
             // describe today, not the day of the last check.
             gift->CheckDay();
             return !gift->Day7Receive() && gift->IsReceivedPossible() &&
                            !shown.GetPopupOpened(settings->DailyPopupSequenceType)
                        ? daily.get()
                        : nullptr;
         }});
    engine::Ref<UISeasonEventParade> parade = paradeView_;
    // A theme whose parade table is empty passes here, so no empty ladder is offered.
    subs_ += sequencer.Add(
        OpenSequencer::Queue::Arrival,
        {"seasonParade", kParadeRank, [parade, settings, &shown]() -> ViewController* {
             return parade && EventPackageBase::IsContents() && SeasonUnlocked(*settings) &&
                            !settings->parade.properties.empty() &&
                            !shown.GetPopupOpened(settings->ParadePopupSequenceType)
                        ? parade.get()
                        : nullptr;
         }});
}

void UISeasonEvents::OpenBoard() {
    UISeasonEventBoard::OpenScreen();
}

// Every route is refused while the event's contents are unavailable. The three popups also check
// isOpen, so a repeated request leaves an open screen alone.
void UISeasonEvents::OpenScreen(EValentineCellType type) {
    if (!EventPackageBase::IsContents()) {
        return;
    }
    switch (type) {
    case EValentineCellType::Board:
        if (ViewSwitch::IsInGame()) {
            OpenBoard();
        } else {
            // The board needs the in-game view, so the switch comes first and the board opens from
            // its callback, which looks the object up again because the switch may finish later.
            ViewSwitch::ToInGame([] {
                if (auto* self = UISeasonEvents::Current()) {
                    self->OpenBoard();
                }
            });
        }
        break;
    case EValentineCellType::Daily:
        if (daily_ && !daily_->isOpen()) {
            daily_->OpenImmediate();
        }
        break;
    case EValentineCellType::Package:
        if (package_ && !package_->isOpen()) {
            package_->OpenImmediate();
        }
        break;
    case EValentineCellType::Parade:
        if (paradeView_ && !paradeView_->isOpen()) {
            paradeView_->OpenImmediate();
        }
        break;
    }
}

// Each part appears only once its model exists. Before Start neither does, and the result is a
// JSON null, not an empty object.
nlohmann::ordered_json UISeasonEvents::Report() const {
    nlohmann::ordered_json report;
    if (parade_) {
        report["parade"] = parade_->Report();
    }
    if (dailyGift_) {
        report["dailyGift"] = {{"day", dailyGift_->Day()},
                               {"received", dailyGift_->Received()},
                               {"day7", dailyGift_->Day7Receive()}};
    }
    return report;
}

} // namespace game
