/*
 * Keeps attribution and design events as name lists in the run's instance, while backend events
 * pass through LogEvent, which queues them until Init has run and afterwards hands them to Send.
 * The public calls are static and reach that shared state through Current. Purchase and
 * rewarded-view milestones are counted in PlayerPrefs, so their numbers carry over between runs.
 * Init has to come once the backend is ready, as it opens the way for the queue, for CustomEvent
 * and for CpeCampaignEvents.
 */
#include "game/services/Analytics.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/services/AnalyticsPlayTimeEventSender.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "Analytics";

// Turns a std::exception from a send into a warning, so a failing service does not break the game
// code that reported. Anything thrown that is not derived from std::exception still passes
// through.
void Guarded(const char* what, const std::function<void()>& send) {
    try {
        send();
    } catch (const std::exception& ex) {
        Log::Warn(kLog, "{} failed: {}", what, ex.what());
    }
}

// Compares with ==, so a std::string looked up among const char* entries matches by its text. A
// const char* as the value would compare pointers instead.
template <class List>
bool Holds(const List& list, const auto& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

Analytics::Analytics(engine::Engine&) {}
Analytics::~Analytics() = default;

Analytics& Analytics::Current() {
    return GameRun::Current().Get<Analytics>();
}

void Analytics::Init() {
    auto& self = Current();
    // Set before the queue is emptied, so an event logged from here on goes straight to Send and
    // is not left behind in the queue.
    self.init_ = true;
    self.StartRewardViewDay();
    // The queue is moved into a local list, so the loop is unaffected by changes to the member.
    // Events go out oldest first.
    auto waiting = std::exchange(self.waiting_, {});
    for (const auto& [name, parameters] : waiting) {
        self.Send(name, parameters);
    }
}

void Analytics::StartRewardViewDay() {
    // The count restarts at the first start of a new day; a day that ends during play is seen
    // at the next start.
    auto reset = [] {
        engine::PlayerPrefs::SetInt(kRewardViewKey, 0);
        engine::PlayerPrefs::Save();
    };
    if (!dlc_) {
        dlc_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kRewardViewCycle, reset);
    }
    if (dlc_->HasDayChanged()) {
        reset();
        dlc_->RefreshEndDate();
    }
}

bool Analytics::IsInitialized() {
    return Current().init_;
}

void Analytics::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    auto& self = Current();
    if (!self.init_) {
        // With 200 events waiting, the oldest is erased before the new one is appended, so the
        // queue stays at 200 and keeps the latest.
        if (self.waiting_.size() >= kMaxWaitingEvents) {
            self.waiting_.erase(self.waiting_.begin());
        }
        self.waiting_.emplace_back(name, parameters);
        return;
    }
    self.Send(name, parameters);
}

void Analytics::Send(const std::string& name, const nlohmann::json& parameters) {
    // The backend is looked up inside the guarded call, so a std::exception from the lookup is
    // caught too. During Init one failing event does not stop the rest of the queue.
    Guarded("LogEvent",
            [&] { PlatformServices::Instance().backend().analytics().LogEvent(name, parameters); });
}

void Analytics::Attribution(const std::string& name) {
    Current().attribution_.push_back(name);
    Log::Debug(kLog, "attribution event {}", name);
}

void Analytics::Design(const std::string& name) {
    Current().design_.push_back(name);
    Log::Debug(kLog, "design event {}", name);
}

// Attribution is left out, so callers that want it call it themselves. The design event is
// recorded at once, even when the backend event has to wait for Init.
void Analytics::Everywhere(const std::string& name) {
    LogEvent(name);
    Design(name);
}

// The impression id goes into the attribution record alone; the backend event does not carry it.
void Analytics::AudioAdRevenue(const std::string& placementId, const std::string& placementType,
                               const std::string& impressionId, double value) {
    Attribution(fmt::format("ad_revenue odeeo USD {} {} {} {}", value, placementId, placementType,
                            impressionId));
    LogEvent("ad_impression", {{"ad_platform", "odeeo"},
                               {"ad_source", "odeeo"},
                               {"ad_unit_name", placementId},
                               {"ad_format", placementType},
                               {"value", value},
                               {"currency", "USD"}});
}

void Analytics::AdNetworkRecord(const std::string& eventName, const std::string& placement) {
    Attribution(eventName);
    LogEvent(eventName);
    Design(fmt::format("ad:show:rewarded_video:{}:{}", eventName, placement));
}

void Analytics::AttributionPurchase(const std::string& sku, double price,
                                    const std::string& currency) {
    Attribution(fmt::format("in_app_purchase {} {} {}", sku, price, currency));
}

void Analytics::MediationAdRevenue(const std::string& platform, const engine::AdInfo& info) {
    Attribution(fmt::format("ad_revenue {} USD {} {} {} {}", platform, info.revenue, info.adUnitId,
                            info.networkName, info.placement));
    LogEvent("ad_impression", {{"ad_platform", platform},
                               {"ad_source", info.networkName},
                               {"ad_unit_name", info.adUnitId},
                               {"ad_format", info.adFormat},
                               {"value", info.revenue},
                               {"currency", "USD"}});
}

void Analytics::CustomEvent(const std::string& eventName, bool toAttribution) {
    if (!IsInitialized()) {
        return;
    }
    Guarded("CustomEvent", [&] {
        if (engine::PlayerPrefs::HasKey(eventName)) {
            return;
        }
        // The event's name is its own mark in the store, saved before anything is sent. If the
        // send fails or the game stops here, the event is lost rather than repeated. An event name
        // must therefore not equal another key of the store.
        engine::PlayerPrefs::SetInt(eventName, 1);
        engine::PlayerPrefs::Save();
        if (toAttribution) {
            Attribution(eventName);
        }
        Everywhere(eventName);
    });
}

// Leaves no mark in the store, unlike CustomEvent, so each call after Init sends the event again.
void Analytics::CpeCampaignEvents(const std::string& eventName) {
    if (!IsInitialized()) {
        return;
    }
    Attribution(eventName);
    Everywhere(eventName);
}

void Analytics::PurchaseEvents(const std::string& sku) {
    const int n = engine::PlayerPrefs::GetInt(kPurchaseCountKey, 0);
    // n is the count before this purchase: the first purchase sends QZ_IAP_PC_0, the second and
    // third send no milestone, and the fourth sends QZ_IAP_PC_3. Attribution gets milestones up to
    // 30; from 33 on they go to the backend and product analytics alone.
    if (n % 3 == 0) {
        auto milestone = fmt::format("{}_{}", kPurchaseCountKey, n);
        if (n <= 30) {
            Attribution(milestone);
        }
        Everywhere(milestone);
    }
    engine::PlayerPrefs::SetInt(kPurchaseCountKey, n + 1);
    if (Holds(SendSKUEventArray, sku)) {
        Attribution(sku);
    }
    Everywhere(sku);
}

void Analytics::AdRewardEvents() {
    const int n = engine::PlayerPrefs::GetInt(kRewardViewKey, 0);
    // As with purchases, n excludes the current view: the tenth view sends QZ_RV_view_9, which
    // attribution also gets because 9 is in FixedRVCountArray. An entry there that is not a
    // multiple of 3 would have no effect.
    if (n % 3 == 0) {
        auto milestone = fmt::format("{}_{}", kRewardViewKey, n);
        if (Holds(FixedRVCountArray, n)) {
            Attribution(milestone);
        }
        Everywhere(milestone);
    }
    engine::PlayerPrefs::SetInt(kRewardViewKey, n + 1);
}

void Analytics::AddPlayTimeEventSender() {
    // The object's name guards against a second counter. Once the count has reached its limit the
    // object is gone, so a later call makes a new one, which reads the stored count and removes
    // itself again.
    if (engine::GameObject::Find(AnalyticsPlayTimeEventSender::kObjectName) != nullptr) {
        return;
    }
    engine::GameObject::Create(AnalyticsPlayTimeEventSender::kObjectName)
        ->AddComponent<AnalyticsPlayTimeEventSender>();
}

const std::vector<std::string>& Analytics::AttributionEvents() {
    return Current().attribution_;
}

const std::vector<std::string>& Analytics::DesignEvents() {
    return Current().design_;
}

} // namespace game
