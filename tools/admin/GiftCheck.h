#pragma once
// Whether the game can grant a post-box gift of a kind and an item name, read the way the game
// reads them: the kind by its name (any letter case) or its number, board items against the
// game's item tables.

#include <filesystem>
#include <optional>
#include <string>

namespace admin {

// Why the game would never grant the gift; nothing when it would. `assetsDir` holds the game's
// tables/ folder.
std::optional<std::string> GiftProblem(const std::string& itemType, const std::string& itemName,
                                       const std::filesystem::path& assetsDir);

// The game's assets as the installed or built game finds them.
std::filesystem::path GameAssetsDir();

} // namespace admin
