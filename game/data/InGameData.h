#pragma once
// The holder of the save record for the run: loads it from the key-value store under
// "USERDATA", writes it back at the save points, and replaces it with a restored cloud copy.
// It is one of the run's instances, so each run and each test starts unloaded.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/json/JsonResult.h"
#include "engine/time/DateTime.h"
#include "game/data/UserData.h"

namespace game {

class InGameData {
public:
    static constexpr std::string_view kStoreKey = "USERDATA";
    // Unreadable stored records are kept under this prefix followed by the device ticks.
    static constexpr std::string_view kCorruptKeyPrefix = "USERDATA_CORRUPT_";

    // State: whether the record is loaded or freshly made, and the record itself. The record
    // object stays the same for the whole run; a replacement changes its contents, so
    // sections that callers hold stay valid.
    bool IsInit() const { return isInit_; }
    UserData& Data() { return data_; }

    // Loading: the stored record, or a fresh one when there is none or it cannot be read. A
    // record that cannot be read, or one stored as another type than text, is kept aside first.
    void LoadDB();
    // Whether the store holds a non-empty record text.
    bool HasData() const;

    // The record as stored text, and back: the cloud copy uses the same form. Reading fails for
    // malformed text, JSON null and members of the wrong type.
    static std::string ToText(const UserData& record);
    static engine::JsonResult<UserData> FromText(const std::string& text);

    // Writing the record to the store and flushing it; false (and logged) when that failed.
    bool Save();
    // Successful saves so far this run, and the event raised after each one: what was in the
    // record before a save that counts is on disk.
    uint64_t SavedCount() const { return savedCount_; }
    engine::Event<>& Saved() { return saved_; }
    // The saves this run that wrote the record: a save point where it is what the store holds
    // already writes nothing, yet counts as a save above.
    uint64_t WrittenCount() const { return writtenCount_; }
    // While held, Save() writes nothing and answers false (logged once, no SaveFailed): the
    // game's own tables are damaged, and a record played on them may have lost what they
    // could not describe, so the stored one stays as it was.
    void HoldSaves() { savesHeld_ = true; }
    bool SavesHeld() const { return savesHeld_; }
    // Makes `data` the record and writes it.
    void OverrideData(UserData data);
    void SetUserID(std::string id);
    void ServiceID(std::string id);

    // Raised when a stored record was loaded, or when a load is asked for again later.
    engine::Event<>& LoadSuccess() { return loadSuccess_; }
    // Asks the cloud copy to save; the cloud service subscribes while it exists.
    engine::Event<>& CloudSaveRequested() { return cloudSaveRequested_; }
    // Raised each time a save could not be written, after the log line.
    engine::Event<>& SaveFailed() { return saveFailed_; }
    // The key an unreadable stored record was kept under at loading (empty if none).
    const std::string& keptUnreadableKey() const { return keptUnreadableKey_; }
    // When the unreadable record was set aside (the device's clock).
    engine::DateTime keptUnreadableAt() const { return keptUnreadableAt_; }
    // Keeps callers' load callbacks subscribed for the run.
    void Keep(engine::Subscription subscription) { kept_.Add(std::move(subscription)); }

private:
    // Keeps an unreadable stored text under its own key before anything can overwrite it.
    void KeepUnreadable(const std::string& text);

    bool isInit_ = false;
    bool savesHeld_ = false;
    bool heldSaveLogged_ = false;
    uint64_t savedCount_ = 0;
    uint64_t writtenCount_ = 0;
    // The length of the record's text at the last save, room for the next one.
    size_t lastTextSize_ = 0;
    UserData data_;
    engine::Event<> loadSuccess_{"LoadSuccess"};
    engine::Event<> cloudSaveRequested_{"CloudSaveRequested"};
    engine::Event<> saved_{"Saved"};
    engine::Event<> saveFailed_{"SaveFailed"};
    std::string keptUnreadableKey_;
    engine::DateTime keptUnreadableAt_;
    engine::SubscriptionSet kept_;
};

} // namespace game
