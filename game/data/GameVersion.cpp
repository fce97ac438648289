/*
 * Joins the application version and the stored build number into one label: "1.2.0" and "45" give
 * "ver.1.2.0_(45)".
 */
#include "game/data/GameVersion.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/PlatformServices.h"

namespace game {

std::string GameVersion::GetAndroidVersionCode() {
    auto code = engine::PlayerPrefs::GetString(kBundleNoKey);
    // The fallback is not stored, so each call without a build number logs the error again.
    if (code.empty()) {
        engine::Log::Error("GameVersion", "Failed to get Android version code: no build number");
        return "1";
    }
    return code;
}

std::string GameVersion::Text() {
    return "ver." + PlatformServices::Instance().device().AppVersion() + "_(" +
           GetAndroidVersionCode() + ")";
}

} // namespace game
