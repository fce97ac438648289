/*
 * Gives each action a fixed number and, through the list at the end, a name for use as text.
 */
#pragma once
// The player actions that daily quests and season-pass quests count; their names key the
// saved counters.

#include <cstdint>

#include "engine/json/EnumNames.h"

namespace game {

enum class GameActionType : int32_t {
    None = 0,
    ORIGIN_ITEM_SPAWN = 1001,
    ORIGIN_ITEM_CHARGE_BATTERY = 1002,
    ORDER_COMPLETE = 1003,
    USE_ENERGY = 1004,
    USE_DIA = 1005,
    GET_GOLD = 1006,
    GET_STAR_POINT = 1007,
    MERGE = 1008,
    GET_CUSTOMER = 1009,
    Merge_BOARD_GOLD_ITEM = 1010,
    Blast_BUBBLE_ITEM = 1011,
    USE_MAGIC_ITEM = 1012,
    COMPLETE_DAILY_QUEST = 2001,
    VIEW_AD = 2002,
    // The values are written out and have gaps (2002, then 2004), so inserting an action doesn't
    // renumber the others.
    GET_DAILY_BONUS = 2004,
    OUTGAME_EQUIP_DECO_OBJECT = 5001,
    USE_PORTAL = 6666,
};
// A new action has to be added here as well. Names are taken as spelled, mixed case included, so
// respelling one changes the key of its saved counter.
QUILLORY_ENUM_NAMES(GameActionType, None, ORIGIN_ITEM_SPAWN, ORIGIN_ITEM_CHARGE_BATTERY,
                    ORDER_COMPLETE, USE_ENERGY, USE_DIA, GET_GOLD, GET_STAR_POINT, MERGE,
                    GET_CUSTOMER, Merge_BOARD_GOLD_ITEM, Blast_BUBBLE_ITEM, USE_MAGIC_ITEM,
                    COMPLETE_DAILY_QUEST, VIEW_AD, GET_DAILY_BONUS, OUTGAME_EQUIP_DECO_OBJECT,
                    USE_PORTAL)

} // namespace game
