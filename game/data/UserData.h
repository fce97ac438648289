#pragma once
// The save record: the player's whole state in one tree, written as one JSON document whose
// member names are the field names below.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/AssetData.h"
#include "game/data/BoardData.h"
#include "game/data/ChargeData.h"
#include "game/data/CollectionData.h"
#include "game/data/ContentsData.h"
#include "game/data/EventPassData.h"
#include "game/data/InventoryData.h"
#include "game/data/LevelData.h"
#include "game/data/LifeCycleData.h"
#include "game/data/LogData.h"
#include "game/data/MetaData.h"
#include "game/data/ModeData.h"
#include "game/data/NotificationData.h"
#include "game/data/OrderData.h"
#include "game/data/PassData.h"
#include "game/data/PurchaseData.h"
#include "game/data/QuestData.h"
#include "game/data/SeasonPassData.h"
#include "game/data/SeasonPassQuestData.h"
#include "game/data/UpgradeData.h"

namespace game {

struct UserData {
    // The player's id at the game service, once signed in.
    std::optional<std::string> ID;
    // Decimal ticks of the device clock at the last pause; kept for other readers only.
    std::optional<std::string> LastAccessTime;

    // The sections, each owned by the subsystem its comment in its header names.
    AssetData Asset;
    LevelData Level;
    ChargeData Charge;
    ContentsData Contents;
    UpgradeData Upgrade;
    ModeData Mode;
    MetaData Meta;
    OrderData Order;
    InventoryData Inven;
    BoardData Board;
    PassData Pass;
    CollectionData Collection;
    QuestData Quest;
    NotificationData Notification;
    LogData Log;
    LifeCycleData Cycle;
    PurchaseData Purchase;
    EventPassData EventPass;
    SeasonPassData SeasonPass;
    SeasonPassQuestData SeasonPassQuest;

    QUILLORY_JSON_FIELDS(ID, LastAccessTime, Asset, Level, Charge, Contents, Upgrade, Mode, Meta,
                         Order, Inven, Board, Pass, Collection, Quest, Notification, Log, Cycle,
                         Purchase, EventPass, SeasonPass, SeasonPassQuest)
};

} // namespace game
