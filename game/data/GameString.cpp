/*
 * Builds string ids from numbers and looks them up across several localization tables. The public
 * getters end in one private search; most go through Get, which turns a miss into a visible
 * marker, while the floor name takes the search result directly.
 */
#include "game/data/GameString.h"

#include <array>
#include <optional>

#include <fmt/format.h>

#include "engine/i18n/Localization.h"

namespace game {

namespace {

// The string tables in the order they are searched.
constexpr std::array<std::string_view, 6> kTables = {"General",  "Character", "Customer",
                                                     "CutScene", "Manager",   "Item"};

// The table order decides duplicates: an id in both "General" and "Item" gives the "General" text.
std::optional<std::string> Find(std::string_view id) {
    auto& strings = engine::Localization::Get();
    strings.EnsureLoaded();
    for (auto table : kTables) {
        if (auto text = strings.Find(table, id)) {
            return text;
        }
    }
    return std::nullopt;
}

} // namespace

std::string GameString::Get(std::string_view id) {
    auto text = Find(id);
    // With no text for group 3, value 2, the caller sees "@item_name_3_2".
    return text ? *text : "@" + std::string(id);
}

std::string GameString::BoardItemName(int32_t group, int32_t value) {
    return Get(fmt::format("item_name_{}_{}", group, value));
}

std::string GameString::BoardItemGroupName(int32_t group) {
    return Get(fmt::format("item_group_{}", group));
}

std::string GameString::BuildName(int32_t floor) {
    // Goes past Get so that a floor without a name yields empty text instead of the "@" marker.
    return Find(fmt::format("meta_build_name_{}", floor)).value_or("");
}

std::string GameString::CharacterName(int32_t id) {
    return Get(fmt::format("character_name_{}", id));
}

std::string GameString::PushText(std::string_view keyType) {
    return Get(keyType);
}

} // namespace game
