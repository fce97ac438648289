/*
 * Keeps a schedule of notifications and delivers those that have fallen due on a hook that runs in
 * the engine's early update. Permission, channels, schedule and the next id are read from
 * PlayerPrefs once at construction, and Keep writes them back whole after a change; the list of
 * displayed ids lives in memory only. A notification is accepted only once permission is granted
 * and its channel is registered. It then waits in scheduled_ until CheckDue moves its id to
 * displayed_ and raises onDelivered.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/DeviceClock.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// The key names are the stored format and must match those in ChannelFrom; a key renamed on one
// side only would silently read back as its default.
Json ToJson(const NotificationChannel& c) {
    return Json{{"id", c.id},
                {"name", c.name},
                {"description", c.description},
                {"importance", c.importance},
                {"canBypassDnd", c.canBypassDnd},
                {"canShowBadge", c.canShowBadge},
                {"enableLights", c.enableLights},
                {"enableVibration", c.enableVibration},
                {"vibrationPattern", c.vibrationPattern},
                {"lockScreenVisibility", c.lockScreenVisibility},
                {"group", c.group}};
}

// A missing key takes the default given here, so state stored without a field still loads. A value
// of the wrong type, or an entry that is not an object, throws a Json exception, which Load
// catches.
NotificationChannel ChannelFrom(const Json& j) {
    NotificationChannel c;
    c.id = j.value("id", "");
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = j.value("importance", 3);
    c.canBypassDnd = j.value("canBypassDnd", false);
    c.canShowBadge = j.value("canShowBadge", true);
    c.enableLights = j.value("enableLights", false);
    c.enableVibration = j.value("enableVibration", false);
    c.vibrationPattern = j.value("vibrationPattern", std::vector<int64_t>{});
    c.lockScreenVisibility = j.value("lockScreenVisibility", 1);
    c.group = j.value("group", "");
    return c;
}

// The fire time is stored as a plain tick count, which NotificationFrom turns back into a
// DateTime.
Json ToJson(const LocalNotification& n) {
    return Json{{"title", n.title},
                {"text", n.text},
                {"smallIcon", n.smallIcon},
                {"largeIcon", n.largeIcon},
                {"group", n.group},
                {"fireTicks", n.fireTime.Ticks()},
                {"number", n.number},
                {"shouldAutoCancel", n.shouldAutoCancel},
                {"usesStopwatch", n.usesStopwatch}};
}

LocalNotification NotificationFrom(const Json& j) {
    LocalNotification n;
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.group = j.value("group", "");
    // The stored number is forced into the range from 0 to MaxTicks before a DateTime is made of
    // it. A stored -5 becomes 0, which is long past, so that notification falls due at the first
    // check.
    n.fireTime =
        DateTime(std::clamp<int64_t>(j.value("fireTicks", int64_t{0}), 0, DateTime::MaxTicks));
    n.number = j.value("number", 0);
    n.shouldAutoCancel = j.value("shouldAutoCancel", true);
    n.usesStopwatch = j.value("usesStopwatch", false);
    return n;
}

} // namespace

LocalNotifications::LocalNotifications(NotificationSettings settings,
                                       std::shared_ptr<IPlatformPresenter> presenter, bool desktop,
                                       std::string deviceLanguage)
    : settings_(settings), presenter_(std::move(presenter)),
      deviceLanguage_(std::move(deviceLanguage)) {
    if (desktop) {
        desktop_ = std::make_unique<DesktopNotifier>();
    }
    // The stored state is loaded before the hook is added, so the first check already sees
    // notifications left from an earlier run. Without an engine there is neither stored state nor
    // a hook, and nothing falls due by itself.
    Load();
    if (Engine* engine = Engine::TryCurrent()) {
        hook_ = engine->AddHook(Engine::Phase::EarlyUpdate, [this] { CheckDue(); });
    }
}

// The first request decides and the result is stored, so later runs do not ask again. Requests
// made while the decision is open join waiting_ and share its one answer. An empty callback is
// allowed and is skipped when the answers go out.
void LocalNotifications::RequestPermission(std::function<void(bool)> answer) {
    if (permission_ != NotificationPermission::NotAsked) {
        bool granted = permission_ == NotificationPermission::Granted;
        // Even a known answer goes through the queue, so a caller's callback does not run before
        // this method returns.
        queue_.Later([answer = std::move(answer), granted] {
            if (answer) {
                answer(granted);
            }
        });
        return;
    }
    waiting_.push_back(std::move(answer));
    if (asking_) {
        return;
    }
    asking_ = true;
    // Settles the question for all waiting callers; both the dialog and the settings path below
    // end here.
    auto decide = [this](bool granted) {
        asking_ = false;
        permission_ = granted ? NotificationPermission::Granted : NotificationPermission::Denied;
        Keep();
        Log::Info("LocalNotifications", "notification permission {}",
                  granted ? "granted" : "denied");
        // The list is moved out before the calls, so a callback that asks again cannot change the
        // vector being walked. Such a request finds permission_ already set and is answered
        // through the queue.
        auto callers = std::move(waiting_);
        waiting_.clear();
        for (auto& a : callers) {
            if (a) {
                a(granted);
            }
        }
    };
    if (settings_.permission == NotificationSettings::Permission::Ask && presenter_) {
        std::weak_ptr<bool> alive = queue_.alive();
        // The dialog can outlive this object. Its answer is dropped once the queue's token has
        // expired, because decide uses this.
        presenter_->ShowPermissionDialog(
            PermissionDialog{"android.permission.POST_NOTIFICATIONS", deviceLanguage_},
            [alive, decide](bool granted) {
                if (!alive.expired()) {
                    decide(granted);
                }
            });
        return;
    }
    // Reached with a fixed setting, and also with Ask when there is no presenter to show a dialog.
    // Only Deny refuses, so Ask without a presenter grants.
    bool granted = settings_.permission != NotificationSettings::Permission::Deny;
    queue_.Later([decide, granted] { decide(granted); });
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // An id names at most one channel after this: registering it again replaces the old entry and
    // moves it to the end of the list.
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(channel);
    Keep();
}

std::optional<NotificationChannel> LocalNotifications::GetChannel(const std::string& id) const {
    for (const auto& c : channels_) {
        if (c.id == id) {
            return c;
        }
    }
    return std::nullopt;
}

// Returns the new id, or -1 when permission or the channel is missing; a refused call uses up no
// id. Nothing is shown here: even a fire time already past waits for the next CheckDue.
int LocalNotifications::SendNotification(const LocalNotification& notification,
                                         const std::string& channelId) {
    if (permission_ != NotificationPermission::Granted) {
        Log::Warn("LocalNotifications", "no permission; \"{}\" is not scheduled",
                  notification.title);
        return -1;
    }
    if (!GetChannel(channelId)) {
        Log::Warn("LocalNotifications", "unknown channel {}; \"{}\" is not scheduled", channelId,
                  notification.title);
        return -1;
    }
    // The counter is stored together with the schedule, so a later run goes on from it and does
    // not hand out the id of a notification still waiting.
    int id = nextId_++;
    scheduled_.push_back(Scheduled{id, channelId, notification});
    Keep();
    return id;
}

NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id) const {
    if (std::any_of(scheduled_.begin(), scheduled_.end(),
                    [id](const Scheduled& s) { return s.id == id; })) {
        return NotificationStatus::Scheduled;
    }
    // Displayed ids are not stored, so a notification delivered in an earlier run is reported as
    // Unknown.
    if (std::find(displayed_.begin(), displayed_.end(), id) != displayed_.end()) {
        return NotificationStatus::Delivered;
    }
    return NotificationStatus::Unknown;
}

void LocalNotifications::CancelNotification(int id) {
    auto before = scheduled_.size();
    std::erase_if(scheduled_, [id](const Scheduled& s) { return s.id == id; });
    std::erase(displayed_, id);
    // Only the schedule is part of the stored state, so dropping a displayed id alone needs no
    // write. An unknown id changes nothing.
    if (scheduled_.size() != before) {
        Keep();
    }
}

void LocalNotifications::CancelAllScheduled() {
    scheduled_.clear();
    Keep();
}

void LocalNotifications::CancelAllDisplayed() {
    displayed_.clear();
}

// Delivers what has reached its fire time by the device clock, the present tick included. With now
// at 1000, fire times 900 and 1000 are delivered and 1100 stays. Notifications that came due while
// the game was closed go out at the first check.
void LocalNotifications::CheckDue() {
    if (scheduled_.empty()) {
        return;
    }
    int64_t now = DeviceClock::Now().Ticks();
    std::vector<Scheduled> due;
    // Due entries are moved to a list of their own first, because a handler of onDelivered may
    // send or cancel and so change scheduled_ during the loop below.
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->notification.fireTime.Ticks() <= now) {
            due.push_back(std::move(*it));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) {
        return;
    }
    // Stored before the deliveries, so a run that ends in the middle of them does not deliver the
    // same notifications again next time.
    Keep();
    for (const auto& s : due) {
        displayed_.push_back(s.id);
        Log::Info("LocalNotifications", "notification {} on {}: {} | {}", s.id, s.channel,
                  s.notification.title, s.notification.text);
        if (desktop_) {
            desktop_->Show(s.notification.title, s.notification.text);
        }
        onDelivered.Raise(s.notification);
    }
}

void LocalNotifications::Load() {
    if (!Engine::TryCurrent() || !PlayerPrefs::HasKey(kPrefsKey)) {
        return;
    }
    auto parsed = ParseJsonAs<Json>(PlayerPrefs::GetString(kPrefsKey));
    // The parse result is tested before its value is used. Valid JSON that is not an object, such
    // as an array, is turned away too, since the lookups below need an object.
    if (!parsed || !parsed.value().is_object()) {
        Log::Error("LocalNotifications",
                   "the kept notification state is not a JSON object ({}); it starts afresh",
                   parsed ? "another value" : parsed.error());
        return;
    }
    const Json& root = parsed.value();
    try {
        std::string p = root.value("permission", "");
        // Any other text, including the empty one that Keep writes for an open question, means the
        // player has not been asked.
        permission_ = p == "granted"  ? NotificationPermission::Granted
                      : p == "denied" ? NotificationPermission::Denied
                                      : NotificationPermission::NotAsked;
        // Ids start at 1 or above, which keeps them apart from the -1 of a refused send.
        nextId_ = std::max(1, root.value("nextId", 1));
        for (const auto& c : root.value("channels", Json::array())) {
            channels_.push_back(ChannelFrom(c));
        }
        for (const auto& s : root.value("scheduled", Json::array())) {
            scheduled_.push_back(
                Scheduled{s.value("id", 0), s.value("channel", ""),
                          NotificationFrom(s.value("notification", Json::object()))});
        }
    } catch (const Json::exception& e) {
        Log::Error("LocalNotifications",
                   "the kept notification state is broken ({}); it starts afresh", e.what());
        // An exception can come after some entries were added, so both lists are emptied instead
        // of keeping half of them.
        channels_.clear();
        scheduled_.clear();
    }
}

// Writes the whole state each time and saves at once, so each change costs one full write. It does
// nothing without an engine, as Load does.
void LocalNotifications::Keep() const {
    if (!Engine::TryCurrent()) {
        return;
    }
    Json channels = Json::array();
    for (const auto& c : channels_) {
        channels.push_back(ToJson(c));
    }
    Json scheduled = Json::array();
    for (const auto& s : scheduled_) {
        scheduled.push_back(
            Json{{"id", s.id}, {"channel", s.channel}, {"notification", ToJson(s.notification)}});
    }
    const char* p = permission_ == NotificationPermission::Granted  ? "granted"
                    : permission_ == NotificationPermission::Denied ? "denied"
                                                                    : "";
    Json root{
        {"permission", p}, {"nextId", nextId_}, {"channels", channels}, {"scheduled", scheduled}};
    PlayerPrefs::SetString(kPrefsKey, root.dump());
    PlayerPrefs::Save();
}

} // namespace engine
