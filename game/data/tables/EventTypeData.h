#pragma once
// The settings of one season event theme, one file per theme under tables/events/: its keys in
// the save record, its popup types and store skus, the player level that opens it, and its
// mission ladder with one reward per mission and the grand prize.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/ContentsType.h"
#include "game/data/EOpenPopupSequenceType.h"
#include "game/data/ItemType.h"
#include "game/data/tables/DailyGiftData.h"

namespace game {

// One row of a mission or reward list: for a mission the item asked for ("group_value") and
// how many; for a reward its kind, the board item paid ("group_value") and the quantity.
struct MissionCellProperty {
    int32_t idx = 0;
    ItemType itemType = ItemType::Dia;
    std::string itemValue;
    int32_t qty = 0;
    QUILLORY_JSON_FIELDS(idx, itemType, itemValue, qty)
};

// The parade ladder: cells claimed strictly in order, free ones with a tap, purchase ones
// through the store; a claimed cell hides its button or greys it.
enum class ESeasonEventParadeCellType : int32_t { Free = 0, Purchase = 1 };
enum class ESeasonEventParadeClaimedType : int32_t { Lock = 0, Ready = 1, Claimed = 2 };
enum class EParadePurchasedDimType : int32_t { Disappear = 0, Disable = 1 };
QUILLORY_ENUM_NAMES(ESeasonEventParadeClaimedType, Lock, Ready, Claimed)

// One item a parade cell shows (and a free cell pays): a board item's identity "group_value"
// in itemName, empty for the other kinds.
struct SeasonEventParadeItemInfo {
    ItemType type = ItemType::Dia;
    std::string itemName;
    int32_t quantity = 0;
    QUILLORY_JSON_FIELDS(type, itemName, quantity)
};

struct SeasonEventParadeProperty {
    std::vector<SeasonEventParadeItemInfo> paradeItemInfos;
    ESeasonEventParadeCellType cellType = ESeasonEventParadeCellType::Free;
    // The store sku of a purchase cell.
    std::string packageName;
    QUILLORY_JSON_FIELDS(paradeItemInfos, cellType, packageName)
};

struct SeasonEventParadeSO {
    std::vector<SeasonEventParadeProperty> properties;
    EParadePurchasedDimType dimType = EParadePurchasedDimType::Disappear;
    // Prefix of the cells' saved states, "{key}_{cell}".
    std::string SeasonEventParadeSaveKey;
    QUILLORY_JSON_FIELDS(properties, dimType, SeasonEventParadeSaveKey)
};

struct EventTypeDataSO {
    // A ladder holds at most this many missions.
    static constexpr size_t kMaxMissions = 7;

    game::ContentsType ContentsType = game::ContentsType::None;
    EOpenPopupSequenceType DailyPopupSequenceType{};
    EOpenPopupSequenceType MiniPopupSequenceType{};
    EOpenPopupSequenceType ParadePopupSequenceType{};
    std::string CompleteKey;
    std::string InitSeasonEventKey;
    std::vector<std::string> EventSkus;
    int32_t unlockLevel = 1;
    std::vector<MissionCellProperty> missionProperties;
    std::vector<MissionCellProperty> rewardProperties;
    MissionCellProperty totalReward;
    // The seasonal daily gift: its keys' prefix in the log store and its seven days.
    std::string dailyLogPrefix;
    std::vector<GiftProperty> dailyGifts;
    // The parade ladder and the packages the event page sells (skus of the catalogue).
    SeasonEventParadeSO parade;
    std::vector<std::string> packageSkus;
    QUILLORY_JSON_FIELDS(ContentsType, DailyPopupSequenceType, MiniPopupSequenceType,
                         ParadePopupSequenceType, CompleteKey, InitSeasonEventKey, EventSkus,
                         unlockLevel, missionProperties, rewardProperties, totalReward,
                         dailyLogPrefix, dailyGifts, parade, packageSkus)
};

} // namespace game
