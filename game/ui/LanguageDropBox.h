#pragma once
// The language in force and the settings drop-down that changes it. At start the stored choice
// ("GameLanguage"), or the device's language, selects the locale; a run may be told another
// language on the command line, which is used without being stored. A choice in the drop-down
// is stored at once and selects its locale.

#include <optional>
#include <string>
#include <string_view>

#include "engine/task/Task.h"
#include "game/ui/CommonDropBox.h"
#include "game/ui/LangCodes.h"

namespace game {

class LanguageDropBox : public CommonDropBox {
public:
    // The language of the run, one of the run's instances.
    struct RunState {
        LangCodes current = LangCodes::En;
        std::optional<LangCodes> runLanguage;
    };

    static constexpr std::string_view GameLang = "GameLanguage";

    // The language of this run.
    static LangCodes CurrentLangCode();
    // The code before the last ApplyLanguageChange.
    LangCodes previousLangCode() const { return previousLangCode_; }

    // Start-up: picks the language and starts selecting its locale, before anything is
    // localised.
    static void ApplySavedLanguageOnBoot();
    // A language for this run only (the command line's locale code); false for a code that is
    // not one of the game's five. Takes effect at ApplySavedLanguageOnBoot.
    static bool SetRunLanguage(std::string_view localeCode);
    // Selects the locale of a code and refreshes the labels; never awaited by its starters.
    static engine::Task<> ApplyLocale(LangCodes code);

    // The drop-down chose an index.
    void ChangedValue(int newValue) override;
    // Maps the drop-down's value to the code in force, without storing or selecting.
    void ApplyLanguageChange();

private:
    static std::optional<LangCodes> CodeOfLocale(std::string_view localeCode);

    LangCodes previousLangCode_ = LangCodes::En;
};

} // namespace game
