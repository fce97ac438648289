/*
 * Decides whether the appeal entry shows and handles its tap, with one stored flag that separates
 * the first tap from later ones.
 */
#include "game/services/NPayAppealManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameItemProvider.h"
#include "game/data/PlatformServices.h"
#include "game/services/AdPopcornListener.h"
#include "game/services/SDKInitializer.h"

namespace game {

namespace {
constexpr const char* kPrefix = "npay_appeal_";
} // namespace

bool NPayAppealManager::CanShow() {
    return SDKInitializer::Instance().AdPopcornInitialize() && SDKInitializer::IsPayTarget();
}

// Stored as 1 or 0 under the shared prefix and flushed at once, so the flag does not wait for a
// later save.
void NPayAppealManager::SaveBool(const std::string& key, bool value) {
    engine::PlayerPrefs::SetInt(kPrefix + key, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

// A key not yet written reads as 0 and so as false.
bool NPayAppealManager::LoadBool(const std::string& key) {
    return engine::PlayerPrefs::GetInt(kPrefix + key, 0) == 1;
}

bool NPayAppealManager::HasFirstChecked() {
    return LoadBool("firstChecked");
}

void NPayAppealManager::SetFirstChecked() {
    SaveBool("firstChecked", true);
}

void NPayAppealManager::OnTap() {
    if (!HasFirstChecked()) {
        // The flag is saved before the energy is given: a stop between the two loses the reward
        // but cannot pay it twice.
        SetFirstChecked();
        GameItemProvider::Provide(ItemType::Energy, FIRST_CHECK_ENERGY_REWARD);
        engine::Log::Info("NPayAppeal", "[NPayAppeal] First check reward: {} energy",
                          FIRST_CHECK_ENERGY_REWARD);
    }
    PlatformServices::Instance().adNetwork().OpenPointRewardPage(AdPopcornListener::kPageVersion);
}

} // namespace game
