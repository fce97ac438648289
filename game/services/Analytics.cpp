#include "game/services/Analytics.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "Analytics";

void Guarded(const char* what, const std::function<void()>& send) {
    try {
        send();
    } catch (const std::exception& ex) {
        Log::Warn(kLog, "{} failed: {}", what, ex.what());
    }
}
} // namespace

Analytics& Analytics::Current() {
    return GameRun::Current().Get<Analytics>();
}

void Analytics::Init() {
    auto& self = Current();
    self.init_ = true;
}

bool Analytics::IsInitialized() {
    return Current().init_;
}

void Analytics::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    if (!IsInitialized()) {
        return;
    }
    Guarded("LogEvent",
            [&] { PlatformServices::Instance().backend().analytics().LogEvent(name, parameters); });
}

void Analytics::Attribution(const std::string& name) {
    auto& self = Current();
    if (!self.init_) {
        return;
    }
    self.attribution_.push_back(name);
    Log::Debug(kLog, "attribution event {}", name);
}

void Analytics::AttributionPurchase(const std::string& sku, double price,
                                    const std::string& currency) {
    Attribution(fmt::format("in_app_purchase {} {} {}", sku, price, currency));
}

void Analytics::CustomEvent(const std::string& eventName, bool toAttribution) {
    if (!IsInitialized()) {
        return;
    }
    Guarded("CustomEvent", [&] {
        if (engine::PlayerPrefs::HasKey(eventName)) {
            return;
        }
        engine::PlayerPrefs::SetInt(eventName, 1);
        engine::PlayerPrefs::Save();
        if (toAttribution) {
            Attribution(eventName);
        }
        LogEvent(eventName);
    });
}

void Analytics::CpeCampaignEvents(const std::string& eventName) {
    if (!IsInitialized()) {
        return;
    }
    Attribution(eventName);
    LogEvent(eventName);
}

void Analytics::PurchaseEvents(const std::string& sku) {
    const int n = engine::PlayerPrefs::GetInt(kPurchaseCountKey, 0);
    if (n % 3 == 0) {
        auto milestone = fmt::format("{}_{}", kPurchaseCountKey, n);
        if (n <= 30) {
            Attribution(milestone);
        }
        LogEvent(milestone);
    }
    engine::PlayerPrefs::SetInt(kPurchaseCountKey, n + 1);
    if (std::find(SendSKUEventArray.begin(), SendSKUEventArray.end(), sku) !=
        SendSKUEventArray.end()) {
        Attribution(sku);
    }
    LogEvent(sku);
}

void Analytics::AdRewardEvents() {
    const int n = engine::PlayerPrefs::GetInt(kRewardViewKey, 0);
    if (n % 3 == 0) {
        auto milestone = fmt::format("{}_{}", kRewardViewKey, n);
        if (std::find(FixedRVCountArray.begin(), FixedRVCountArray.end(), n) !=
            FixedRVCountArray.end()) {
            Attribution(milestone);
        }
        LogEvent(milestone);
    }
    engine::PlayerPrefs::SetInt(kRewardViewKey, n + 1);
}

void Analytics::AddPlayTimeEventSender() {
    Current().playTimeSender_ = true;
}

bool Analytics::HasPlayTimeEventSender() {
    return Current().playTimeSender_;
}

const std::vector<std::string>& Analytics::AttributionEvents() {
    return Current().attribution_;
}

} // namespace game
