#pragma once
// The languages the player can choose, by the index shown in the drop-down and stored.

#include <string_view>

namespace game {

enum class LangCodes { En = 0, Kr = 1, Jp = 2, Cn = 3, Tw = 4 };

// The locale code of an index: "en", "ko", "ja", "zh-Hans", "zh-Hant"; any other index is "en".
constexpr std::string_view LocaleCodeOf(int index) {
    switch (index) {
    case 1:
        return "ko";
    case 2:
        return "ja";
    case 3:
        return "zh-Hans";
    case 4:
        return "zh-Hant";
    default:
        return "en";
    }
}

} // namespace game
