/*
 * Forwards static calls to the InGameData that the current GameRun holds. Nothing is cached here:
 * each call looks the holder up again, so it relies on a current run. The section accessors all go
 * through GetAllData and return references into one record, so a change made through one is seen
 * by the others.
 */
#include "game/data/UserAPI.h"

#include "game/data/GameRun.h"

namespace game {

game::InGameData& UserAPI::InGameData() {
    return GameRun::Current().Get<game::InGameData>();
}

void UserAPI::LoadAllData(std::function<void()> complete) {
    auto& holder = InGameData();
    if (complete) {
        // Subscribed before LoadDB, so that a success raised during the load already reaches the
        // callback. The holder keeps the subscription, which would otherwise end with this call.
        holder.Keep(holder.LoadSuccess().Subscribe(std::move(complete)));
    }
    holder.LoadDB();
}

engine::Event<>& UserAPI::LoadSuccess() {
    return InGameData().LoadSuccess();
}
bool UserAPI::IsLoaded() {
    return InGameData().IsInit();
}

bool UserAPI::SaveAllData(bool useCloud) {
    auto& holder = InGameData();
    // The local save comes first and its result alone is returned. The cloud request is raised
    // even when that save failed.
    const bool saved = holder.Save();
    if (useCloud) {
        holder.CloudSaveRequested().Raise();
    }
    return saved;
}

engine::Event<>& UserAPI::CloudSaveRequested() {
    return InGameData().CloudSaveRequested();
}
void UserAPI::SyncData(UserData data) {
    InGameData().OverrideData(std::move(data));
}

void UserAPI::SetUserID(std::string id) {
    InGameData().SetUserID(std::move(id));
}
void UserAPI::LastAccess(int64_t deviceTicks) {
    // Changes the record in memory only; it takes a later save to store the stamp.
    InGameData().Data().LastAccessTime = std::to_string(deviceTicks);
}

UserData& UserAPI::GetAllData() {
    return InGameData().Data();
}
AssetData& UserAPI::GetAssetData() {
    return GetAllData().Asset;
}
LevelData& UserAPI::GetLevelData() {
    return GetAllData().Level;
}
ChargeData& UserAPI::GetChargeData() {
    return GetAllData().Charge;
}
ContentsData& UserAPI::GetContentsData() {
    return GetAllData().Contents;
}
UpgradeData& UserAPI::GetUpgradeData() {
    return GetAllData().Upgrade;
}
ModeData& UserAPI::GetModeData() {
    return GetAllData().Mode;
}
MetaData& UserAPI::GetMetaData() {
    return GetAllData().Meta;
}
OrderData& UserAPI::GetOrderData() {
    return GetAllData().Order;
}
InventoryData& UserAPI::GetInventoryData() {
    return GetAllData().Inven;
}
BoardData& UserAPI::GetBoardData() {
    return GetAllData().Board;
}
PassData& UserAPI::GetPassData() {
    return GetAllData().Pass;
}
CollectionData& UserAPI::GetCollectionData() {
    return GetAllData().Collection;
}
QuestData& UserAPI::GetQuestData() {
    return GetAllData().Quest;
}
NotificationData& UserAPI::GetNotification() {
    return GetAllData().Notification;
}
LifeCycleData& UserAPI::GetLifeCycle() {
    return GetAllData().Cycle;
}
PurchaseData& UserAPI::GetPurchase() {
    return GetAllData().Purchase;
}
EventPassData& UserAPI::GetEventPass() {
    return GetAllData().EventPass;
}
SeasonPassData& UserAPI::GetSeasonPass() {
    return GetAllData().SeasonPass;
}
SeasonPassQuestData& UserAPI::GetSeasonPassQuest() {
    return GetAllData().SeasonPassQuest;
}

int64_t UserAPI::GetLogData(const std::string& key, int64_t def) {
    const auto& log = GetAllData().Log.log;
    auto it = log.find(key);
    // Looked up with find, so that reading an absent key adds no entry to the record. A stored 0
    // is returned as 0, not as the default.
    return it == log.end() ? def : it->second;
}

void UserAPI::UpdateLogData(const std::string& recordKey, int64_t count) {
    // A caller that counts reads the old value with GetLogData first and passes the sum.
    GetAllData().Log.log.insert_or_assign(recordKey, count);
}

} // namespace game
