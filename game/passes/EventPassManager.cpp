/*
 * Runs the timed event passes: which may start today, which is running, how points and diamonds
 * raise its level, and how it ends. The working copies live in eventPasses_; SaveEventPasses
 * copies their progress into the user data, and UserAPI::SaveAllData is then called at starts,
 * expiries and level gains. A run starts through TryActivateEventPass, grows through AddPoint or
 * BuyLevel and ends in DeactivateEventPass. An end that comes before a handler is set waits in
 * pendingEnds_ until SetEndHandler delivers it.
 */
#include "game/passes/EventPassManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/json/StateReport.h"
#include "game/data/GameEvents.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"

namespace game {

namespace {

int32_t PlayerLevel() {
    return UserAPI::GetLevelData().Level;
}

int32_t Weekday(engine::DateTime at) {
    return static_cast<int32_t>(at.DayOfWeek());
}

std::string StartPopupKey(EventPassType type) {
    return "start_popup/" + engine::EnumToString(type);
}

} // namespace

EventPassManager::EventPassManager() {
    // The passes must be registered before loading, because LoadEventPasses fills in progress just
    // for types it finds here. Days and sku come from this code, not from the stored data.
    eventPasses_.insert_or_assign(EventPassType::EnergyFever,
                                  EventPass{.eventDays = {5, 0}, .sku = "qz_energy_hot_boardpass"});
    eventPasses_.insert_or_assign(
        EventPassType::Mileage,
        EventPass{.eventDays = {4, 6}, .sku = "qz_mileage_board_boardpass"});
    LoadEventPasses();
    DeactivateExpiredPasses();
    // The dump shows the running pass, or the type None.
    report_ = engine::StateReport::Add("eventPass", [this] {
        nlohmann::ordered_json out;
        EventPassType type = EventPassType::None;
        TryGetActivate(type);
        out["type"] = engine::EnumToString(type);
        // None has no registered pass, so with nothing running the report holds the type alone.
        if (const auto* pass = GetEventPass(type)) {
            out["level"] = pass->currentLevel;
            out["points"] = pass->currentPoints;
            out["endsAt"] = pass->endTime.ToString();
        }
        return out;
    });
}

void EventPassManager::LoadEventPasses() {
    auto& sections = UserAPI::GetEventPass().eventPassData;
    auto stored = sections.find(kPassesKey);
    // With nothing stored yet, the defaults become the first record, which later saves update in
    // place.
    if (stored == sections.end()) {
        sections.insert_or_assign(kPassesKey, eventPasses_);
        return;
    }
    for (const auto& [type, pass] : stored->second) {
        // Caught per entry, so a stored type that is no longer registered is logged and the
        // remaining passes still load.
        try {
            auto* own = Find(type);
            if (!own) {
                throw std::runtime_error("no pass of type " + engine::EnumToString(type));
            }
            own->isProcessing = pass.isProcessing;
            own->currentLevel = std::max(0, pass.currentLevel);
            own->currentPoints = std::max(0, pass.currentPoints);
            own->endTime = pass.endTime;
        } catch (const std::exception& e) {
            engine::Log::Error("EventPassManager", "[EventPassManager] Load Error: {}", e.what());
        }
    }
    // Writes back the values raised to zero and adds passes registered since the data was stored.
    SaveEventPasses();
}

void EventPassManager::SaveEventPasses() {
    auto& sections = UserAPI::GetEventPass().eventPassData;
    auto stored = sections.find(kPassesKey);
    // Loading creates this section in the constructor; if it is absent, nothing is written.
    if (stored == sections.end()) {
        return;
    }
    for (const auto& [type, pass] : eventPasses_) {
        auto it = stored->second.find(type);
        if (it == stored->second.end()) {
            stored->second.insert_or_assign(type, pass);
            continue;
        }
        // Just the four progress fields are copied into an existing record; its stored days and
        // sku stay as they were.
        it->second.isProcessing = pass.isProcessing;
        it->second.currentLevel = pass.currentLevel;
        it->second.currentPoints = pass.currentPoints;
        it->second.endTime = pass.endTime;
    }
}

EventPass* EventPassManager::Find(EventPassType type) {
    auto it = eventPasses_.find(type);
    return it == eventPasses_.end() ? nullptr : &it->second;
}

const EventPass* EventPassManager::GetEventPass(EventPassType type) const {
    auto it = eventPasses_.find(type);
    return it == eventPasses_.end() ? nullptr : &it->second;
}

bool EventPassManager::IsActive(EventPassType type, engine::DateTime now) const {
    const EventPass* pass = GetEventPass(type);
    // The end is exclusive: at exactly endTime the pass takes no more points or purchases.
    return pass && pass->isProcessing && now < pass->endTime;
}

bool EventPassManager::IsActive(EventPassType type) const {
    return IsActive(type, TimeProvider::Now());
}

bool EventPassManager::TryGetActivate(EventPassType& type, engine::DateTime now) const {
    for (const auto& [passType, pass] : eventPasses_) {
        if (pass.isProcessing && !(pass.endTime < now)) {
            type = passType;
            return true;
        }
    }
    // The argument is overwritten on failure too, so callers must not expect their value to
    // survive.
    type = EventPassType::None;
    return false;
}

bool EventPassManager::TryGetActivate(EventPassType& type) const {
    return TryGetActivate(type, TimeProvider::Now());
}

bool EventPassManager::TryGetAvailable(EventPassType& type) const {
    type = EventPassType::None;
    if (PlayerLevel() < kUnlockLevel) {
        return false;
    }
    for (const auto& [passType, pass] : eventPasses_) {
        // A pass still flagged as processing blocks new offers even when its time is up, until
        // DeactivateEventPass has cleared it.
        if (pass.isProcessing) {
            return false;
        }
    }
    const auto now = TimeProvider::Now();
    for (const auto& [passType, pass] : eventPasses_) {
        // A pass that ended today is passed over, so it cannot be offered twice in one day even if
        // its weekday matches.
        if (pass.endTime.Date() == now.Date()) {
            continue;
        }
        const auto& days = pass.eventDays;
        if (std::find(days.begin(), days.end(), Weekday(now)) != days.end()) {
            type = passType;
            return true;
        }
    }
    return false;
}

bool EventPassManager::TryActivateEventPass(EventPassType type) {
    return TryActivateEventPass(type, TimeProvider::Now().AddHours(kRunHours));
}

bool EventPassManager::TryActivateEventPass(EventPassType type, engine::DateTime endTime) {
    auto* pass = Find(type);
    const auto now = TimeProvider::Now();
    if (PlayerLevel() < kUnlockLevel || !pass ||
        std::find(pass->eventDays.begin(), pass->eventDays.end(), Weekday(now)) ==
            pass->eventDays.end()) {
        return false;
    }
    EventPassType running = EventPassType::None;
    // Asking for the pass that is already running succeeds without touching its level, points or
    // end time. A different running pass makes the request fail.
    if (TryGetActivate(running, now)) {
        return running == type;
    }
    // A run that ended today (by time or finished) is not started again the same day: a start
    // popup queued before the end would otherwise clear the rewards and pay them once more.
    if (!pass->isProcessing && pass->endTime.Date() == now.Date()) {
        return false;
    }
    pass->isProcessing = true;
    pass->currentLevel = 0;
    pass->currentPoints = 0;
    pass->endTime = endTime;
    // The order matters: the working copy has to reach the user data before that data is saved.
    SaveEventPasses();
    UserAPI::SaveAllData(false);
    return true;
}

void EventPassManager::UpdatePass(EventPassType type, const EventPass& pass) {
    // Replaces the whole working copy, days and sku included, while the save below carries just
    // the progress fields into a record that already exists.
    if (auto* own = Find(type)) {
        *own = pass;
    } else {
        eventPasses_.insert_or_assign(type, pass);
    }
    SaveEventPasses();
}

void EventPassManager::DeactivateExpiredPasses() {
    const auto now = TimeProvider::Now();
    bool any = false;
    // The passes to end are gathered first because ending one calls the handler and raises events,
    // and code run from there could change the map during the walk.
    std::vector<std::pair<EventPassType, bool>> ends;
    for (const auto& [type, pass] : eventPasses_) {
        if (pass.isProcessing && now < pass.endTime) {
            continue;
        }
        // Idle passes are listed too, with expired false: for them the call re-arms the start
        // popup and raises the deactivation event, but reports no end.
        ends.emplace_back(type, pass.isProcessing);
        any = true;
    }
    for (const auto& [type, expired] : ends) {
        // The end time is left alone so it keeps the real day of the end. A run that ended
        // yesterday evening and is noticed this morning can therefore start again today if the
        // weekday fits.
        DeactivateEventPass(type, expired, false);
    }
    if (any) {
        SaveEventPasses();
    }
}

void EventPassManager::DeactivateEventPass(EventPassType type, bool expired,
                                           bool needChangeEndTime) {
    auto* pass = Find(type);
    if (!pass) {
        return;
    }
    // Read before the flag is cleared, so that a second call for a pass already ended does not
    // report the end again, unless the caller asks for a new end time.
    const bool wasRunning = pass->isProcessing;
    pass->isProcessing = false;
    SetCanOpenStartPopup(type, true);
    if (expired && (wasRunning || needChangeEndTime)) {
        if (needChangeEndTime) {
            // An early finish would otherwise keep an end time in the future, and the same-day
            // checks would not recognise that the run ended today.
            pass->endTime = TimeProvider::Now();
        }
        SaveEventPasses();
        UserAPI::SaveAllData(false);
        // Saved before the handler runs, so the pass is already stored as ended when the handler
        // acts on it. The constructor can get here before a handler exists, hence the queue.
        if (endHandler_) {
            endHandler_(type);
        } else {
            pendingEnds_.push_back(type);
        }
        GameEvents::OnEventPassActivate().Raise();
    }
    GameEvents::OnEventPassDeActivate().Raise(type);
}

bool EventPassManager::AddPoint(EventPassType type, const EventPassSO& table) {
    auto* pass = Find(type);
    if (!pass || !IsActive(type)) {
        // The result tells whether a level was gained, not whether the point was counted.
        return false;
    }
    const int32_t target = table.CurrentLevelPoint(pass->currentLevel);
    // A target of zero or less means the table has no further level to reach, so points stop
    // adding up.
    if (target <= 0) {
        return false;
    }
    ++pass->currentPoints;
    // With a target of 10 and 12 points held, the next point makes 13: the level goes up and 3
    // points remain. One call raises one level at most, even if the remainder covers the next
    // target as well.
    if (pass->currentPoints < target) {
        // A plain point updates the user data without asking for a full save; that waits for the
        // level gain.
        SaveEventPasses();
        return false;
    }
    // A level bought with diamonds may carry points past the next target: the surplus is kept
    // instead of waiting for an equality that never comes.
    pass->currentPoints -= target;
    ++pass->currentLevel;
    SaveEventPasses();
    UserAPI::SaveAllData(false);
    GameEvents::OnEventPassLevelUp().Raise();
    return true;
}

bool EventPassManager::BuyLevel(EventPassType type, const EventPassSO& table) {
    auto* pass = Find(type);
    if (!pass || !IsActive(type)) {
        return false;
    }
    const int32_t cost = table.CurrentLevelDia(pass->currentLevel);
    // A negative cost is refused because the spend below negates it and would add diamonds
    // instead.
    if (table.CurrentLevelPoint(pass->currentLevel) <= 0 || cost < 0) {
        return false;
    }
    auto* wallet = UserController::Instance();
    // The wallet refuses a spend it cannot cover and offers its own ways to more diamonds.
    if (cost > 0 && (!wallet || !wallet->AddDia(-cost))) {
        return false;
    }
    // Points already collected stay and count towards the next level.
    ++pass->currentLevel;
    SaveEventPasses();
    UserAPI::SaveAllData(false);
    GameEvents::OnEventPassLevelUp().Raise();
    return true;
}

bool EventPassManager::CanOpenStartPopup(EventPassType type) {
    return UserAPI::GetLogData(StartPopupKey(type), 1) == 1;
}

void EventPassManager::SetCanOpenStartPopup(EventPassType type, bool value) {
    // A missing flag already means armed; a new record stays without one.
    if (CanOpenStartPopup(type) != value) {
        UserAPI::UpdateLogData(StartPopupKey(type), value ? 1 : 0);
    }
}

void EventPassManager::SetEndHandler(std::function<void(EventPassType)> handler) {
    endHandler_ = std::move(handler);
    if (!endHandler_) {
        return;
    }
    // The queue is emptied before any handler call, so an end queued during the loop does not
    // disturb the list being walked.
    auto pending = std::move(pendingEnds_);
    pendingEnds_.clear();
    for (auto type : pending) {
        endHandler_(type);
    }
}

} // namespace game
