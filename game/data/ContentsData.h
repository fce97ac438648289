#pragma once
// Feature flags and content progress: unlocks, one-time popups and rewards, the offer wall's
// flags, season-event progress and the main board's event box.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/OrderedMap.h"
#include "game/data/ContentsType.h"
#include "game/data/UnLockContent.h"

namespace game {

struct ContentsData {
    // One pending item of the main board's event box.
    struct EventItem {
        int32_t group = 0;
        int32_t value = 0;
        QUILLORY_JSON_FIELDS(group, value)
    };
    // A high-level item reward waiting on the order bar.
    struct HighLevelReward {
        int32_t group = 0;
        int32_t value = 0;
        QUILLORY_JSON_FIELDS(group, value)
    };

    int64_t FirstSession = 0;
    // Every feature flag is present from the start, so a save that never mentions one still
    // reads it as locked.
    engine::OrderedMap<UnLockContent, bool> UnLockContents{
        {UnLockContent::OutGame, false},       {UnLockContent::Shop, false},
        {UnLockContent::Collection, false},    {UnLockContent::Inven, false},
        {UnLockContent::Pass, false},          {UnLockContent::StarterPack, false},
        {UnLockContent::DailyGift, false},     {UnLockContent::PowerMode, false},
        {UnLockContent::DailyBonus, false},    {UnLockContent::StarGift, false},
        {UnLockContent::DoubleDia, false},     {UnLockContent::DimSum, false},
        {UnLockContent::FixedOrder, false},    {UnLockContent::FreeDia, false},
        {UnLockContent::OnlyOneChance, false},
    };
    engine::OrderedMap<UnLockContent, bool> UniquePopupOpen{{UnLockContent::FixedOrder, false}};
    engine::OrderedMap<std::string, bool> RewardContents;
    bool freeCashHadReward = false;
    bool freeCashLinked = false;
    bool freeCashSeenInSetting = false;
    bool freeCashSeenInShop = false;
    engine::OrderedMap<std::string, int32_t> eventMissionProgress;
    std::vector<EventItem> EventItems;
    engine::OrderedMap<ContentsType, int64_t> eventExpiredTime;
    int32_t LoginDay = 0;
    engine::OrderedMap<std::string, HighLevelReward> highLevelRewards;

    QUILLORY_JSON_FIELDS(FirstSession, UnLockContents, UniquePopupOpen, RewardContents,
                         freeCashHadReward, freeCashLinked, freeCashSeenInSetting,
                         freeCashSeenInShop, eventMissionProgress, EventItems, eventExpiredTime,
                         LoginDay, highLevelRewards)
};

} // namespace game
