#pragma once
// All balance tables of the game, read at start-up from assets/tables/<Name>Data.json (one JSON
// array of rows per table). A broken row, or one that names an item, chain or kind that does
// not exist, is logged with its table, row (counted from 1) and field and left out; a missing
// or unreadable file leaves its table empty. The game goes on either way, and damagedTables
// names what was refused so the player can be told.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "game/data/tables/BubbleCostData.h"
#include "game/data/tables/BuildData.h"
#include "game/data/tables/CharacterData.h"
#include "game/data/tables/CustomQuestData.h"
#include "game/data/tables/CutSceneData.h"
#include "game/data/tables/DailyBonusRewardData.h"
#include "game/data/tables/DailyGiftData.h"
#include "game/data/tables/DailyQuestData.h"
#include "game/data/tables/DoubleUpgradeData.h"
#include "game/data/tables/EventItemData.h"
#include "game/data/tables/EventItemSpawnRateData.h"
#include "game/data/tables/EventScheduleData.h"
#include "game/data/tables/EventTypeData.h"
#include "game/data/tables/InventoryCostData.h"
#include "game/data/tables/ItemData.h"
#include "game/data/tables/LevelUpExpData.h"
#include "game/data/tables/LevelUpRewardData.h"
#include "game/data/tables/LimitedGoodsData.h"
#include "game/data/tables/OrderEventData.h"
#include "game/data/tables/OrderFixedData.h"
#include "game/data/tables/OrderOriginData.h"
#include "game/data/tables/PassManagerData.h"
#include "game/data/tables/PassRewardData.h"
#include "game/data/tables/RewardBoxItemData.h"

namespace game {

class GameTables {
public:
    // As the run's instance: loaded from the engine's assets folder.
    explicit GameTables(engine::Engine& engine);
    GameTables() = default;
    static GameTables& Get();

    // Empties every table and reads them all from `dir`.
    void Load(const std::filesystem::path& dir);

    // The tables
    ItemData itemData;
    RewardBoxItemData rewardBoxItemData;
    BubbleCostData bubbleCostData;
    EventItemSpawnRateData eventItemSpawnRateData;
    LimitedGoodsData limitedGoodsData;
    InventoryCostData inventoryCostData;
    OrderOriginData orderOriginData;
    OrderEventData orderEventData;
    OrderFixedData orderFixedData;
    EventItemData eventItemData;
    LevelUpRewardData levelUpRewardData;
    CharacterData characterData;
    DailyQuestData dailyQuestData;
    CustomQuestData customQuestData;
    PassManagerData passManagerData;
    PassRewardData passRewardData;
    EventScheduleData eventScheduleData;
    LevelUpExpData levelUpExpData;
    CutSceneData cutSceneData;
    DailyGiftData dailyGiftData;
    DailyBonusRewardData dailyBonusRewardData;
    BuildData buildData;
    DoubleUpgradeData doubleUpgradeData;
    // The season event themes' settings (tables/events/<Theme>.json), in file-name order.
    std::vector<EventTypeDataSO> seasonEvents;
    const EventTypeDataSO* SeasonEvent(ContentsType type) const;

    // The tables the last Load refused in whole or in part (file names without ".json", the
    // season settings as "events/<Theme>"), in the order found, then the pass tables their
    // owners refused; empty when all read cleanly. Saves are held while any is named.
    std::vector<std::string> damagedTables;
    // Names a table read elsewhere (the pass tables, as "seasonpass/<Theme>") as refused.
    void AddDamaged(std::string_view table);

    // Why these tables cannot grant a reward of that kind and value: an unknown kind, or a
    // board item that is none of their items or reward boxes; nothing when they can.
    std::optional<std::string> RewardProblem(ItemType type, const std::string& value) const;

    // The file names, without ".json", in load order.
    static const std::vector<std::string>& TableNames();
};

} // namespace game
