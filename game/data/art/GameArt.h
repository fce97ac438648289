#pragma once
// The game's placeholder pictures while it has no art: registers painters with the engine's
// resource loader for every item picture the item and reward-box tables name ("Img/Item/" +
// resource, with the "_o" and "_c" looks of timed items), customer-quest slips, the currency
// and reward icons, and the board's bubble and lock overlays. Files under assets/img still win.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/art/ItemLook.h"
#include "game/data/tables/GameTables.h"

namespace game {

class GameArt {
public:
    // Registers every painter with the current engine's Resources module. Calling it again
    // (with the same or reloaded tables) just replaces the painters.
    static void RegisterPlaceholderArt(const GameTables& tables);

    // The look of every item picture, by its resource name in lower case: each chain its own
    // pair of colour and glyph.
    static std::map<std::string, ItemLook> ItemLooks(const GameTables& tables);
    // The icon paths painted besides the items.
    static std::vector<std::string> IconPaths();

    // The board's overlays for an item in a bubble and a locked cell.
    static constexpr std::string_view kBubblePath = "Img/Board/Bubble";
    static constexpr std::string_view kLockPath = "Img/Board/Lock";
    // The HUD's counter panel, white, for tinting.
    static constexpr std::string_view kHudPanelPath = "Img/Hud/Panel";
    // The screens' panel and button backgrounds, white, for tinting.
    static constexpr std::string_view kUiPanelPath = "Img/UI/Panel";
    static constexpr std::string_view kUiButtonPath = "Img/UI/Button";
    // The tab bars' two looks: the chosen tab warm, the others pale.
    static constexpr std::string_view kUiTabOnPath = "Img/UI/TabOn";
    static constexpr std::string_view kUiTabOffPath = "Img/UI/TabOff";
    // Where item pictures live.
    static constexpr std::string_view kItemPrefix = "Img/Item/";
};

} // namespace game
