/*
 * Maps reward kinds, item identities and ids to picture paths and loads the sprites. Simple
 * pictures are a formatted path handed to Load; board items take a longer way, from the text
 * "group_value" through ParseIdentity to a table row, whose resource name gives the path. An
 * unknown identity or id ends as null or an empty optional, so callers have to test what they get.
 */
#include "game/data/GameResLoader.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/resources/Resources.h"
#include "game/data/tables/GameTables.h"

namespace game {

namespace {

constexpr const char* kSource = "GameResLoader";
constexpr std::string_view kItemPrefix = "Img/Item/";

// The text must be one whole int32, a minus sign allowed. from_chars stops at the first character
// it cannot use, so the end check is what refuses "12a"; an overflowing number comes back as an
// error.
std::optional<int32_t> ParseInt(std::string_view text) {
    int32_t out = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return out;
}

} // namespace

engine::SpritePtr GameResLoader::Load(std::string_view path) {
    return engine::Resources::Load(path);
}

// Scans the rows in order and returns the first match as a pointer into the table itself, so it is
// good only as long as the table's rows stay in place.
const BoardItemProperty* GameResLoader::FindItem(int32_t group, int32_t value) {
    for (const auto& row : GameTables::Get().itemData.properties) {
        if (row.group == group && row.value == value) {
            return &row;
        }
    }
    return nullptr;
}

// Cuts at the first underscore: "401_4" gives 401 and 4, while "1_2_3" leaves "2_3" as the value
// and is refused.
std::optional<std::pair<int32_t, int32_t>> GameResLoader::ParseIdentity(std::string_view text) {
    auto cut = text.find('_');
    if (cut != std::string_view::npos) {
        auto group = ParseInt(text.substr(0, cut));
        auto value = ParseInt(text.substr(cut + 1));
        if (group && value) {
            return std::pair{*group, *value};
        }
    }
    engine::Log::Warn(kSource, "\"{}\" is no item identity (group_value)", text);
    return std::nullopt;
}

// With the resource "Box", a closed item that unlocks over time tries "Img/Item/Box_c" and then
// "Img/Item/Box".
engine::SpritePtr GameResLoader::BoardItem(const BoardItemProperty* prop, bool open) {
    if (!prop || prop->resource.empty()) {
        return nullptr;
    }
    std::string plain = std::string(kItemPrefix) + prop->resource;
    if (prop->unlockDuration > 0) {
        if (auto look = engine::Resources::TryLoad(plain + (open ? "_o" : "_c"))) {
            return look;
        }
    }
    return Load(plain);
}

// The item table wins: once it has the row, the box table is not consulted, even if that row has
// no resource and the result is null.
engine::SpritePtr GameResLoader::BoardItem(int32_t group, int32_t value) {
    if (const auto* prop = FindItem(group, value)) {
        return BoardItem(prop, false);
    }
    // The reward boxes (the lunch box, the jewel case, the gift boxes) have a table of their
    // own; a box is shown closed, as it lands.
    for (const auto& row : GameTables::Get().rewardBoxItemData.properties) {
        if (row.group == group && row.value == value && !row.resource.empty()) {
            std::string plain = std::string(kItemPrefix) + row.resource;
            if (auto look = engine::Resources::TryLoad(plain + "_c")) {
                return look;
            }
            return Load(plain);
        }
    }
    return nullptr;
}

// A board item's path comes without the open or closed suffix and from the item table alone, so a
// reward box has no path here although Item can load its picture. The currencies ignore value.
std::optional<std::string> GameResLoader::ItemPath(ItemType type, std::string_view value) {
    switch (type) {
    case ItemType::Gold:
        return std::string(kGold);
    case ItemType::Energy:
        return std::string(kEnergy);
    case ItemType::Dia:
        return std::string(kDia);
    case ItemType::Star:
        return std::string(kStar);
    case ItemType::Exp:
        return std::string(kExp);
    case ItemType::BoostEnergy:
        return std::string(kBoostEnergy);
    case ItemType::UnlimitedEnergy:
        return std::string(kUnlimitedEnergy);
    case ItemType::BoardItem:
        if (auto id = ParseIdentity(value)) {
            if (const auto* row = FindItem(id->first, id->second); row && !row->resource.empty()) {
                return std::string(kItemPrefix) + row->resource;
            }
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

engine::SpritePtr GameResLoader::Item(ItemType type, std::string_view value) {
    if (type == ItemType::BoardItem) {
        auto id = ParseIdentity(value);
        return id ? BoardItem(id->first, id->second) : nullptr;
    }
    auto path = ItemPath(type, value);
    return path ? Load(*path) : nullptr;
}

// Resolves the id to its row's resource name and loads by that name; an unknown id is logged and
// gives null.
engine::SpritePtr GameResLoader::Character(int32_t id) {
    for (const auto& row : GameTables::Get().characterData.properties) {
        if (row.id == id) {
            return Character(row.resource);
        }
    }
    engine::Log::Info(kSource, "no character {}", id);
    return nullptr;
}

engine::SpritePtr GameResLoader::Character(std::string_view name) {
    return Load(fmt::format("Img/Character/{}", name));
}

engine::SpritePtr GameResLoader::Build(int32_t id) {
    return Load(fmt::format("Img/Build/BLD{}", id));
}

engine::SpritePtr GameResLoader::IAP(std::string_view imgName) {
    return Load(fmt::format("Img/IAP/{}", imgName));
}

engine::SpritePtr GameResLoader::CustomQuest(int32_t characterID, int32_t number) {
    return Load(fmt::format("Img/Item/CustomQuest_{}_{}", characterID, number));
}

// EnergyFever is shown by the picture of board item 401_4; the exception lives here alone, and
// EventPass does not make it.
engine::SpritePtr GameResLoader::EventPassRes(EventPassType type) {
    if (type == EventPassType::EnergyFever) {
        return BoardItem(401, 4);
    }
    return EventPass(type);
}

// The enum's name is part of the path, so renaming a value needs its picture renamed too. A value
// without a name loads "Img/EventPass/None".
engine::SpritePtr GameResLoader::EventPass(EventPassType type) {
    auto name = engine::EnumToName(type);
    return Load(fmt::format("Img/EventPass/{}", name ? *name : std::string_view("None")));
}

engine::SpritePtr GameResLoader::GetBasicBtn(std::string_view imgName) {
    return Load(fmt::format("Img/BasicBtn/{}", imgName));
}

} // namespace game
