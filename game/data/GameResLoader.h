#pragma once
// The sprite paths of the game's icons and pictures, and their loading from the resources.
// Each picture has a path function (what the tests and the placeholder art check) and a loader.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "game/data/EventPassType.h"
#include "game/data/ItemType.h"
#include "game/data/tables/ItemData.h"

namespace game {

class GameResLoader {
public:
    // Currency and reward icons.
    static constexpr std::string_view kGold = "Img/GameItem/Gold";
    static constexpr std::string_view kEnergy = "Img/GameItem/Energy";
    static constexpr std::string_view kDia = "Img/GameItem/Dia";
    static constexpr std::string_view kStar = "Img/GameItem/Star";
    static constexpr std::string_view kBattery = "Img/GameItem/Battery";
    static constexpr std::string_view kExp = "Img/GameItem/Exp";
    // The energy boosters a shop or a pass hands out: faster refills, and no end for a while.
    static constexpr std::string_view kBoostEnergy = "Img/GameItem/BoostEnergy";
    static constexpr std::string_view kUnlimitedEnergy = "Img/GameItem/UnlimitedEnergy";
    static constexpr std::string_view kMagicItem = "Img/MagicItem";
    static constexpr std::string_view kOrderIcon = "Img/order_icon";
    static constexpr std::string_view kDailyBonus = "Img/icon_daily_bonus";

    static engine::SpritePtr Gold() { return Load(kGold); }
    static engine::SpritePtr Energy() { return Load(kEnergy); }
    static engine::SpritePtr Dia() { return Load(kDia); }
    static engine::SpritePtr Star() { return Load(kStar); }
    static engine::SpritePtr Battery() { return Load(kBattery); }
    static engine::SpritePtr Exp() { return Load(kExp); }
    static engine::SpritePtr MagicItem() { return Load(kMagicItem); }
    static engine::SpritePtr OrderIcon() { return Load(kOrderIcon); }
    static engine::SpritePtr DailyBonus() { return Load(kDailyBonus); }

    // A board item: none without a row or a resource name. An item that unlocks over time
    // tries its open ("_o") or closed ("_c") look first and falls back to the plain picture.
    static engine::SpritePtr BoardItem(const BoardItemProperty* prop, bool open);
    static engine::SpritePtr BoardItem(int32_t group, int32_t value);
    // The icon of a reward: the currencies, or a board item by its identity "group_value".
    static engine::SpritePtr Item(ItemType type, std::string_view value);
    static std::optional<std::string> ItemPath(ItemType type, std::string_view value);

    static engine::SpritePtr Character(int32_t id);
    static engine::SpritePtr Character(std::string_view name);
    static engine::SpritePtr Build(int32_t id);
    static engine::SpritePtr IAP(std::string_view imgName);
    static engine::SpritePtr CustomQuest(int32_t characterID, int32_t number);
    static engine::SpritePtr EventPassRes(EventPassType type);
    static engine::SpritePtr EventPass(EventPassType type);
    static engine::SpritePtr GetBasicBtn(std::string_view imgName);

    // The row of an item identity in the item table, or null.
    static const BoardItemProperty* FindItem(int32_t group, int32_t value);
    // Reads "group_value"; none (logged) for anything else.
    static std::optional<std::pair<int32_t, int32_t>> ParseIdentity(std::string_view text);

private:
    static engine::SpritePtr Load(std::string_view path);
};

} // namespace game
