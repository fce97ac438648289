#pragma once
// The access point to the save record: load and save, the cloud hand-off, one accessor per
// section (callers change the returned section in place) and the named flag-and-counter store.
// Main thread only. Its state is the run's InGameData.

#ifdef QUILLORY_VIEW_SOURCE
#error "a view reads the record through game/data/RecordView.h; its model or controller writes it"
#endif

#include <cstdint>
#include <functional>
#include <string>

#include "engine/event/Event.h"
#include "game/data/InGameData.h"
#include "game/data/UserData.h"

namespace game {

class UserAPI {
public:
    // The holder of the record.
    static game::InGameData& InGameData();

    // Loading: `complete` (when given) runs at every LoadSuccess from now on, then the record is
    // loaded. LoadSuccess is raised for a stored record, not for a fresh one.
    static void LoadAllData(std::function<void()> complete = {});
    static engine::Event<>& LoadSuccess();
    static bool IsLoaded();

    // Saving: locally, and with `useCloud` also the cloud copy when the cloud service is there
    // (it is started, not waited for). Whether the local save reached the disk.
    static bool SaveAllData(bool useCloud);
    // The cloud service subscribes here for as long as it exists.
    static engine::Event<>& CloudSaveRequested();
    // Makes a restored cloud copy the record and writes it.
    static void SyncData(UserData data);

    // Identity and the last pause stamp (the device clock's ticks, kept as decimal text).
    static void SetUserID(std::string id);
    static void LastAccess(int64_t deviceTicks);

    // The record and its sections.
    static UserData& GetAllData();
    static AssetData& GetAssetData();
    static LevelData& GetLevelData();
    static ChargeData& GetChargeData();
    static ContentsData& GetContentsData();
    static UpgradeData& GetUpgradeData();
    static ModeData& GetModeData();
    static MetaData& GetMetaData();
    static OrderData& GetOrderData();
    static InventoryData& GetInventoryData();
    static BoardData& GetBoardData();
    static PassData& GetPassData();
    static CollectionData& GetCollectionData();
    static QuestData& GetQuestData();
    static NotificationData& GetNotification();
    static LifeCycleData& GetLifeCycle();
    static PurchaseData& GetPurchase();
    static EventPassData& GetEventPass();
    static SeasonPassData& GetSeasonPass();
    static SeasonPassQuestData& GetSeasonPassQuest();

    // The flag-and-counter store: a read with a default, and a write that replaces (never adds).
    static int64_t GetLogData(const std::string& key, int64_t def);
    static void UpdateLogData(const std::string& recordKey, int64_t count);
};

} // namespace game
