/*
 * Queues translated notice texts and feeds them to the shared message popup. Start subscribes to
 * failed saves, while Update gathers what start-up found the first time the board shows and
 * afterwards hands over one text whenever the popup is closed. Both sources push to the same
 * queue, so a save failure reported before the board shows stands ahead of the start-up notices.
 */
#include "game/root/StorageNotices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/root/GameMain.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIViews.h"

namespace game {

void StorageNotices::Start() {
    saveFailed_ = UserAPI::InGameData().SaveFailed().Subscribe([this] { AddSaveFailure(); });
}

// A missing pending canvas counts the same as a hidden one: the board shows unless that canvas
// exists and is active.
bool StorageNotices::BoardShows() {
    auto* main = GameMain::Instance();
    return main && GameMain::init() &&
           (!main->pendingCanvas || !main->pendingCanvas->gameObject().activeSelf());
}

void StorageNotices::Update() {
    if (!BoardShows()) {
        return;
    }
    // The flag is set before the call, so the start-up checks are made once even if one of them
    // throws.
    if (!startupAdded_) {
        startupAdded_ = true;
        AddStartupNotices();
    }
    auto* views = UIViews::Instance();
    // With no popup to use, or one still open, the texts simply stay queued and the next update
    // tries again.
    if (waiting_.empty() || !views || !views->messagePopup || views->messagePopup->isOpen()) {
        return;
    }
    auto& strings = StringTables::Current();
    auto& popup = *views->messagePopup;
    popup.SetOneButton().SetMessage(waiting_.front());
    popup.SetButtonLabel(strings.Get("btn_confirm"));
    waiting_.pop_front();
    popup.Open();
}

void StorageNotices::AddStartupNotices() {
    auto& strings = StringTables::Current();
    auto& engine = engine::Engine::Current();
    if (auto kept = engine::PlayerPrefs::MovedAsidePath(); !kept.empty()) {
        waiting_.push_back(strings.Get("notice_save_damaged", {kept.string()}));
    }
    // Without a data directory the notice gives the bare file name instead of a full path.
    if (const auto& key = UserAPI::InGameData().keptUnreadableKey(); !key.empty()) {
        auto file = engine.dataDir().empty() ? std::string("prefs.db")
                                             : (engine.dataDir() / "prefs.db").string();
        // What was kept and where, in the player's words: the old progress, from when, inside
        // which file (the record's key inside it means nothing to a player).
        auto when =
            UserAPI::InGameData().keptUnreadableAt().ToLocalTime().ToString("yyyy-MM-dd HH:mm");
        waiting_.push_back(strings.Get("notice_record_unreadable", {when, file}));
    }
    // A store found unwritable at opening is told now, not at the first save point.
    if (engine::PlayerPrefs::LastSaveFailure().kind !=
        engine::PrefsStore::SaveFailure::Kind::None) {
        // Goes through the same once-only check as the save event, so a failure already told by
        // that event is not queued twice.
        AddSaveFailure();
    }
    if (const auto& damaged = GameTables::Get().damagedTables; !damaged.empty()) {
        // The first few name the cause; the tables that only named their rows follow it.
        constexpr size_t kNamed = 3;
        // Joins at most kNamed names: tables a, b, c, d and e give "a, b, c, ...", while exactly
        // three give "a, b, c" with no dots.
        std::string names;
        for (size_t i = 0; i < damaged.size() && i < kNamed; ++i) {
            names += (i ? ", " : "") + damaged[i];
        }
        if (damaged.size() > kNamed) {
            names += ", ...";
        }
        auto log = engine.dataDir().empty()
                       ? std::string("logs/") + engine::Log::kFileName
                       : (engine.dataDir() / "logs" / engine::Log::kFileName).string();
        waiting_.push_back(strings.Get("notice_tables_damaged", {names, log}));
    }
    if (auto* platform = engine.FindModule<engine::PlatformModule>()) {
        if (auto kept = platform->backend().localDatabase().movedAsidePath(); !kept.empty()) {
            waiting_.push_back(strings.Get("notice_backend_damaged", {kept.string()}));
        }
    }
}

// Reached from the save event and from the start-up checks, whichever comes first. Nothing resets
// the flag, so later failures of this component's lifetime add no text, even when their kind
// differs.
void StorageNotices::AddSaveFailure() {
    if (saveFailureTold_) {
        return;
    }
    saveFailureTold_ = true;
    using Kind = engine::PrefsStore::SaveFailure::Kind;
    const auto& failure = engine::PlayerPrefs::LastSaveFailure();
    auto& strings = StringTables::Current();
    std::string folder = engine::Engine::Current().dataDir().string();
    // The kind is read from the store's last failure at the moment of queueing, not from the
    // event. Kinds without a text of their own share the general one, where an empty detail is
    // shown as "?".
    switch (failure.kind) {
    case Kind::DiskFull:
        waiting_.push_back(strings.Get("notice_save_full", {folder}));
        break;
    case Kind::NotWritable:
        waiting_.push_back(strings.Get("notice_save_not_writable", {folder}));
        break;
    default:
        waiting_.push_back(
            strings.Get("notice_save_failed",
                        {folder, failure.detail.empty() ? std::string("?") : failure.detail}));
        break;
    }
}

} // namespace game
