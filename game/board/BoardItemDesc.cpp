#include "game/board/BoardItemDesc.h"

#include <fmt/format.h>

#include "game/board/BoardItemBehaviour.h"
#include "game/data/GameString.h"
#include "game/data/tables/ItemData.h"

namespace game {

namespace {

BoardItemDesc::ToolFiguresSource& ToolSource() {
    static BoardItemDesc::ToolFiguresSource source;
    return source;
}

bool IsTool(MergeItemType kind) {
    auto n = static_cast<int32_t>(kind);
    return (n >= 8 && n <= 12) || kind == MergeItemType::MagicTool_Dart;
}

std::string Named(const std::string& name) {
    return fmt::format("<color={}>{}</color>", BoardItemDesc::kNameColor, name);
}

} // namespace

void BoardItemDesc::SetToolFigures(ToolFiguresSource source) {
    ToolSource() = std::move(source);
}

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
    if (IsTool(row.mergeItemType) && ToolSource()) {
        if (auto figures = ToolSource()(row)) {
            std::string text = GameString::Get(fmt::format("item_desc_{}", row.group));
            try {
                text = fmt::format(fmt::runtime(text), figures->maxLevel, figures->chargeValue);
            } catch (const fmt::format_error&) {
                // A text without the placeholders shows as it stands.
            }
            return Named(name) + " : " + text;
        }
    }
    return fmt::format("LV.{} : {}", row.value, Named(name));
}

} // namespace game
