#pragma once
// The build a label shows: "ver." + the application's version + "_(" + the build number + ")".
// The build number is what start-up stored for this build, "1" when it is not there.

#include <string>

namespace game {

class GameVersion {
public:
    static constexpr const char* kBundleNoKey = "BuildSettings_AndroidBundleNo";

    static std::string Text();
    // The build number as text.
    static std::string GetAndroidVersionCode();
};

} // namespace game
