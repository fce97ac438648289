#pragma once
// The save record as a view sees it: every section read-only, and the flag-and-counter store's
// reads. Views (screens, cells, bars, buttons) include this header, never UserAPI.h: what a tap
// changes in the record goes through the subsystem's model or controller, which writes it and
// saves. The build compiles the view files with QUILLORY_VIEW_SOURCE, under which UserAPI.h
// does not compile (game/CMakeLists.txt lists them).

#include <cstdint>
#include <string>

#include "game/data/UserData.h"

namespace game {

class RecordView {
public:
    static bool IsLoaded();

    static const UserData& GetAllData();
    static const AssetData& GetAssetData();
    static const LevelData& GetLevelData();
    static const ChargeData& GetChargeData();
    static const ContentsData& GetContentsData();
    static const UpgradeData& GetUpgradeData();
    static const ModeData& GetModeData();
    static const MetaData& GetMetaData();
    static const OrderData& GetOrderData();
    static const InventoryData& GetInventoryData();
    static const BoardData& GetBoardData();
    static const PassData& GetPassData();
    static const CollectionData& GetCollectionData();
    static const QuestData& GetQuestData();
    static const NotificationData& GetNotification();
    static const LifeCycleData& GetLifeCycle();
    static const PurchaseData& GetPurchase();
    static const EventPassData& GetEventPass();
    static const SeasonPassData& GetSeasonPass();
    static const SeasonPassQuestData& GetSeasonPassQuest();

    // The flag-and-counter store's read, `def` when the key was never written.
    static int64_t GetLogData(const std::string& key, int64_t def);
};

} // namespace game
