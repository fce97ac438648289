/*
 * Checks a post-box gift and returns the reason it would be refused, or nothing when it passes.
 * The kind text is first resolved to an enum value, that value is then tested against what the
 * provider grants, and only board items go on to have their item name checked against tables
 * loaded from disk. The caller supplies the assets directory, which a separate lookup finds from
 * the location of the running executable.
 */
#include "tools/admin/GiftCheck.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/json/EnumNames.h"
#include "game/data/GameItemProvider.h"
#include "game/data/ItemType.h"
#include "game/data/tables/GameTables.h"

namespace admin {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// As the post box reads an entry's kind: a whole number that is a kind's value, else a kind's
// name in any letter case.
std::optional<game::ItemType> ReadKind(const std::string& text) {
    int32_t number = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed to count as a number: "12" is compared by value, while
    // "12abc", "+12" or a number too large for int32_t is compared as a name.
    bool numeric = !text.empty() && ec == std::errc{} && ptr == text.data() + text.size();
    for (const auto& entry : engine::EnumEntries<game::ItemType>()) {
        if (numeric ? static_cast<int32_t>(entry.value) == number
                    : Lower(entry.name) == Lower(text)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

std::string GrantedKinds() {
    std::string names;
    for (const auto& entry : engine::EnumEntries<game::ItemType>()) {
        if (game::GameItemProvider::Grants(entry.value)) {
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
        }
    }
    return names;
}

} // namespace

std::optional<std::string> GiftProblem(const std::string& itemType, const std::string& itemName,
                                       const std::filesystem::path& assetsDir) {
    auto kind = ReadKind(itemType);
    if (!kind) {
        return "\"" + itemType + "\" is no reward kind; the game grants " + GrantedKinds() +
               " (by name or number)";
    }
    if (!game::GameItemProvider::Grants(*kind)) {
        return "the game does not grant " + engine::EnumToString(*kind) +
               " from the post box; it grants " + GrantedKinds();
    }
    // Kinds other than board items pass here without their item name being looked at, so the
    // tables are loaded only when needed.
    if (*kind != game::ItemType::BoardItem) {
        return std::nullopt;
    }
    game::GameTables tables;
    tables.Load(assetsDir / "tables");
    // An empty item table is taken as a failed load, so the message points at the folder rather
    // than at the item.
    if (tables.itemData.properties.empty()) {
        return "the game's item table under " + (assetsDir / "tables").string() +
               " could not be read, so the board item cannot be checked";
    }
    if (auto problem = tables.RewardProblem(*kind, itemName)) {
        return "the game cannot grant the board item: " + *problem;
    }
    return std::nullopt;
}

std::filesystem::path GameAssetsDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside / "tables", ec)) {
            return beside;
        }
        // An installed layout is recognised by the name of the executable's folder; the assets are
        // then sought from that folder's parent. A candidate counts only if it has a tables
        // folder, otherwise the source assets are used.
        if (exe.parent_path().filename() == QUILLORY_INSTALLED_BINDIR) {
            auto installed = exe.parent_path().parent_path() / QUILLORY_INSTALLED_ASSETS;
            if (std::filesystem::is_directory(installed / "tables", ec)) {
                return installed;
            }
        }
    }
    return engine::Engine::SourceAssetsDir();
}

} // namespace admin
