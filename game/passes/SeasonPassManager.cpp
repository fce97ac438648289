/*
 * Keeps the player's season-pass records by theme, along with the purchase flags. The constructor
 * copies the stored records into passes_, and the copies are what the rest of the game works on;
 * SaveSeasonPasses writes the whole set back. A change made through a pointer from GetSeasonPass
 * therefore reaches the save only with the next write. The purchase flags are separate: they sit
 * directly in the user data, keyed by the theme's name.
 */
#include "game/passes/SeasonPassManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"

namespace game {

SeasonPassManager::SeasonPassManager() {
    LoadSeasonPasses();
}

std::string SeasonPassManager::Name(SeasonPassType type) {
    return engine::EnumToString(type);
}

std::string SeasonPassManager::LowerName(SeasonPassType type) {
    std::string name = Name(type);
    // Going through unsigned char matters: std::tolower is undefined for a negative char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

namespace {

// Sportsday is the one theme whose product word differs from its name, so its basic product is
// "qz_season_pass_sports".
std::string SkuWord(SeasonPassType type) {
    return type == SeasonPassType::Sportsday ? "sports" : SeasonPassManager::LowerName(type);
}

} // namespace

std::string SeasonPassManager::BasicSku(SeasonPassType type) {
    return "qz_season_pass_" + SkuWord(type);
}

std::string SeasonPassManager::PlusSku(SeasonPassType type) {
    return "qz_season_pass_plus_" + SkuWord(type);
}

std::string SeasonPassManager::UpgradeSku(SeasonPassType type) {
    return "qz_season_pass_upgrade_" + SkuWord(type);
}

void SeasonPassManager::LoadSeasonPasses() {
    const auto& sections = UserAPI::GetSeasonPass().seasonPassData;
    auto stored = sections.find(kPassesKey);
    if (stored == sections.end()) {
        return;
    }
    for (const auto& [type, pass] : stored->second) {
        // The try sits inside the loop, so one bad record is logged and dropped while the others
        // still load.
        try {
            if (type == SeasonPassType::None) {
                throw std::runtime_error("a record without a theme");
            }
            passes_.insert_or_assign(type, std::make_shared<SeasonPass>(pass));
        } catch (const std::exception& e) {
            engine::Log::Error("SeasonPassManager", "[SeasonPassManager] {}", e.what());
        }
    }
}

void SeasonPassManager::SaveSeasonPasses() {
    // Built from scratch on each save, so a theme erased from passes_ also disappears from the
    // stored section.
    engine::OrderedMap<SeasonPassType, SeasonPass> out;
    for (const auto& [type, pass] : passes_) {
        out.insert_or_assign(type, *pass);
    }
    UserAPI::GetSeasonPass().seasonPassData.insert_or_assign(kPassesKey, std::move(out));
    UserAPI::SaveAllData(false);
}

std::shared_ptr<SeasonPass> SeasonPassManager::GetSeasonPass(SeasonPassType type) const {
    if (auto it = passes_.find(type); it != passes_.end()) {
        return it->second;
    }
    // A theme without a record gets a new pass with its product ids filled in, but it is not added
    // to passes_. HasRecord stays false, and changes to the pass are lost unless it is handed to
    // UpdatePass.
    auto fresh = std::make_shared<SeasonPass>();
    fresh->sku = BasicSku(type);
    fresh->plusSku = PlusSku(type);
    fresh->upgradeSku = UpgradeSku(type);
    return fresh;
}

void SeasonPassManager::UpdatePass(SeasonPassType type, std::shared_ptr<SeasonPass> pass) {
    if (type == SeasonPassType::None || !pass) {
        return;
    }
    passes_.insert_or_assign(type, std::move(pass));
    SaveSeasonPasses();
}

bool SeasonPassManager::HasRecord(SeasonPassType type) const {
    return passes_.find(type) != passes_.end();
}

// A theme with no flag counts as not bought.
bool SeasonPassManager::IsSeasonPassBasic(SeasonPassType type) {
    const auto& flags = UserAPI::GetSeasonPass().isBasicPurchased;
    auto it = flags.find(Name(type));
    return it != flags.end() && it->second;
}

bool SeasonPassManager::IsSeasonPassPlus(SeasonPassType type) {
    const auto& flags = UserAPI::GetSeasonPass().isPlusPurchased;
    auto it = flags.find(Name(type));
    return it != flags.end() && it->second;
}

// Changes the flag in memory without saving; the caller has to see that a save follows.
void SeasonPassManager::SetBasicPurchased(SeasonPassType type) {
    UserAPI::GetSeasonPass().isBasicPurchased.insert_or_assign(Name(type), true);
}

void SeasonPassManager::SetPlusPurchased(SeasonPassType type) {
    UserAPI::GetSeasonPass().isPlusPurchased.insert_or_assign(Name(type), true);
}

void SeasonPassManager::ResetSeasonPass(SeasonPassType type) {
    auto& section = UserAPI::GetSeasonPass();
    section.isBasicPurchased.insert_or_assign(Name(type), false);
    section.isPlusPurchased.insert_or_assign(Name(type), false);
    passes_.erase(type);
    // Raised after the flags and the record are cleared, so listeners find the theme already
    // empty. The save comes last and also covers what they change in the user data.
    GameEvents::OnSeasonPassReset().Raise();
    SaveSeasonPasses();
}

std::optional<std::pair<SeasonPassType, SeasonPass>> SeasonPassManager::GetLastSeasonPass() const {
    std::optional<std::pair<SeasonPassType, SeasonPass>> last;
    for (const auto& [type, pass] : passes_) {
        if (pass->currentLevel > 0) {
            // Each match replaces the one before, so the last in the order of passes_ wins: levels
            // 3, 0, 5 give the third pass, while 3, 0 give the first. The result is a copy, and
            // editing it leaves the record alone.
            last.emplace(type, *pass);
        }
    }
    return last;
}

} // namespace game
