/*
 * Composes the line from a table row: the localised name comes first, then the row's type decides
 * the form, with generators, stars and tools tested in that order and the plain level form left
 * for the rest. The item overload only passes its row on, so both entry points give the same text.
 */
#include "game/board/BoardItemDesc.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardMagicTool.h"
#include "game/data/GameString.h"
#include "game/data/tables/ItemData.h"

namespace game {

namespace {

// The range 8 to 12 is on the enum's numeric values, so renumbering MergeItemType changes which
// items count as tools.
bool IsTool(MergeItemType kind) {
    auto n = static_cast<int32_t>(kind);
    return (n >= 8 && n <= 12) || kind == MergeItemType::MagicTool_Dart;
}

std::string Named(const std::string& name) {
    return fmt::format("<color={}>{}</color>", BoardItemDesc::kNameColor, name);
}

} // namespace

std::string BoardItemDesc::Description(const BoardItemBehaviour& item) {
    return Description(item.Prop());
}

std::string BoardItemDesc::Description(const BoardItemProperty& row) {
    std::string name = GameString::BoardItemName(row.group, row.value);
    if (row.mergeItemType == MergeItemType::Origin) {
        return Named(name);
    }
    if (row.mergeItemType == MergeItemType::Star) {
        return fmt::format("LV.{} : {}", row.value, Named(GameString::Get("item_desc_star")));
    }
    if (IsTool(row.mergeItemType)) {
        // What the tool does at its level: the highest level it acts on (an opener's minutes)
        // and a battery's charges.
        auto index = static_cast<size_t>(std::clamp(row.value - 1, 0, 2));
        // Levels 1, 2 and 3 read entries 0, 1 and 2; a level of 0 or 5 is clamped to entry 0 or 2.
        int32_t maxLevel = row.mergeItemType == MergeItemType::MagicTool_Opener
                               ? BoardMagicTool::kOpenerMinutes[index]
                               : BoardMagicTool::LevelScope(row.mergeItemType)[index];
        std::string text = GameString::Get(fmt::format("item_desc_{}", row.group));
        try {
            // Both numbers are passed whatever the text uses. If formatting throws, the assignment
            // has not happened, so the raw text survives.
            text = fmt::format(fmt::runtime(text), maxLevel,
                               BoardMagicTool::kBatteryChargeValues[index]);
        } catch (const fmt::format_error&) {
            // A text with other braces shows as it stands.
        }
        return Named(name) + " : " + text;
    }
    return fmt::format("LV.{} : {}", row.value, Named(name));
}

} // namespace game
