/*
 * Answers the views' reads of the save record by passing each call straight to UserAPI, with
 * nothing cached or checked on the way. The sections come back as const references, so a view can
 * look at them but not assign through them. UserAPI.h is included here and not in the header,
 * because the header reaches the view files, where UserAPI.h does not compile.
 */
#include "game/data/RecordView.h"

#include "game/data/UserAPI.h"

namespace game {

// The getters below do not test this themselves; a caller that may run before the record is loaded
// has to ask first.
bool RecordView::IsLoaded() {
    return UserAPI::IsLoaded();
}

const UserData& RecordView::GetAllData() {
    return UserAPI::GetAllData();
}
const AssetData& RecordView::GetAssetData() {
    return UserAPI::GetAssetData();
}
const LevelData& RecordView::GetLevelData() {
    return UserAPI::GetLevelData();
}
const ChargeData& RecordView::GetChargeData() {
    return UserAPI::GetChargeData();
}
const ContentsData& RecordView::GetContentsData() {
    return UserAPI::GetContentsData();
}
const UpgradeData& RecordView::GetUpgradeData() {
    return UserAPI::GetUpgradeData();
}
const ModeData& RecordView::GetModeData() {
    return UserAPI::GetModeData();
}
const MetaData& RecordView::GetMetaData() {
    return UserAPI::GetMetaData();
}
const OrderData& RecordView::GetOrderData() {
    return UserAPI::GetOrderData();
}
const InventoryData& RecordView::GetInventoryData() {
    return UserAPI::GetInventoryData();
}
const BoardData& RecordView::GetBoardData() {
    return UserAPI::GetBoardData();
}
const PassData& RecordView::GetPassData() {
    return UserAPI::GetPassData();
}
const CollectionData& RecordView::GetCollectionData() {
    return UserAPI::GetCollectionData();
}
const QuestData& RecordView::GetQuestData() {
    return UserAPI::GetQuestData();
}
const NotificationData& RecordView::GetNotification() {
    return UserAPI::GetNotification();
}
const LifeCycleData& RecordView::GetLifeCycle() {
    return UserAPI::GetLifeCycle();
}
const PurchaseData& RecordView::GetPurchase() {
    return UserAPI::GetPurchase();
}
const EventPassData& RecordView::GetEventPass() {
    return UserAPI::GetEventPass();
}
const SeasonPassData& RecordView::GetSeasonPass() {
    return UserAPI::GetSeasonPass();
}
const SeasonPassQuestData& RecordView::GetSeasonPassQuest() {
    return UserAPI::GetSeasonPassQuest();
}

// Unlike the section getters this returns a plain number, so the result is a snapshot and does not
// follow later writes to the key.
int64_t RecordView::GetLogData(const std::string& key, int64_t def) {
    return UserAPI::GetLogData(key, def);
}

} // namespace game
