/*
 * Keeps the run's language in a state object owned by the current GameRun and turns it into a
 * selected locale. Start-up resolves the language from the stored index, the device or a run
 * override; later ChangedValue stores a new choice and starts ApplyLocale. SetRunLanguage only
 * records its override, so it has to run before ApplySavedLanguageOnBoot.
 */
#include "game/ui/LanguageDropBox.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameRun.h"
#include "game/data/PlatformServices.h"
#include "game/ui/TMP_Refresh.h"

namespace game {

namespace {

LanguageDropBox::RunState& State() {
    return GameRun::Current().Get<LanguageDropBox::RunState>();
}

} // namespace

LangCodes LanguageDropBox::CurrentLangCode() {
    return State().current;
}

// The reverse of LocaleCodeOf, by exact match: "zh-Hant" gives Tw, while a bare "zh" gives
// nothing. The loop stops at 4 because LocaleCodeOf answers "en" for indexes beyond it.
std::optional<LangCodes> LanguageDropBox::CodeOfLocale(std::string_view localeCode) {
    for (int i = 0; i <= 4; ++i) {
        if (LocaleCodeOf(i) == localeCode) {
            return static_cast<LangCodes>(i);
        }
    }
    return std::nullopt;
}

bool LanguageDropBox::SetRunLanguage(std::string_view localeCode) {
    auto code = CodeOfLocale(localeCode);
    if (!code) {
        engine::Log::Warn("LanguageDropBox", "Unknown language for this run: {}", localeCode);
        return false;
    }
    State().runLanguage = code;
    return true;
}

void LanguageDropBox::ApplySavedLanguageOnBoot() {
    auto& state = State();
    auto device = PlatformServices::Instance().device().LanguageCode();
    int fallback = device == "ko" ? 1 : device == "ja" ? 2 : 0;
    int stored = engine::PlayerPrefs::GetInt(GameLang, fallback);
    // A stored index outside 0 to 4 becomes English, so the cast cannot yield a value the enum
    // does not name. The run override comes after this and is not written to the preferences.
    state.current = stored >= 0 && stored <= 4 ? static_cast<LangCodes>(stored) : LangCodes::En;
    if (state.runLanguage) {
        state.current = *state.runLanguage;
    }
    // The locale service answers at once, so the task ends within this call; what it throws
    // reaches the start-up step that called.
    auto apply = ApplyLocale(state.current);
    apply.Start();
    // Result is read only once the task has completed; that is what passes an exception on to the
    // caller.
    if (apply.IsCompleted()) {
        apply.Result();
    }
}

engine::Task<> LanguageDropBox::ApplyLocale(LangCodes code) {
    auto& service = engine::Localization::Get();
    service.EnsureLoaded();
    std::string localeCode(LocaleCodeOf(static_cast<int>(code)));
    const auto& locales = service.availableLocales();
    // A locale the service does not offer leaves the current selection and the labels as they are.
    if (std::find(locales.begin(), locales.end(), localeCode) == locales.end()) {
        engine::Log::Warn("LanguageDropBox", "Locale not found: {}", localeCode);
        co_return;
    }
    service.SelectLocale(localeCode);
    // Must follow SelectLocale, since labels look their text up in the selected locale.
    TMP_Refresh::RefreshAllTexts();
    engine::Log::Info("LanguageDropBox", "현재 언어 : {} / localeCode: {}", static_cast<int>(code),
                      localeCode);
}

void LanguageDropBox::ChangedValue(int newValue) {
    currentValue = newValue;
    // The raw index stays in currentValue while the code is clamped: -1 gives En and 9 gives Tw.
    // Choosing the language already in force ends below without a write or a refresh.
    auto code = static_cast<LangCodes>(std::clamp(newValue, 0, 4));
    auto& state = State();
    if (code == state.current) {
        return;
    }
    state.current = code;
    engine::PlayerPrefs::SetInt(GameLang, static_cast<int>(code));
    engine::PlayerPrefs::Save();
    StartTask(*this, ApplyLocale(code));
}

void LanguageDropBox::ApplyLanguageChange() {
    auto& state = State();
    previousLangCode_ = state.current;
    // Indexed by the drop-down value, so the order must match LangCodes.
    static constexpr const char* names[] = {"English", "Korean", "Japanese", "ChineseSimplified",
                                            "ChineseTraditional"};
    LangCodes code = LangCodes::En;
    if (currentValue >= 0 && currentValue <= 4) {
        code = static_cast<LangCodes>(currentValue);
        engine::Log::Info("LanguageDropBox", "Changing language to {}", names[currentValue]);
    } else {
        engine::Log::Warn("LanguageDropBox", "Unsupported language index: {}",
                          static_cast<int>(state.current));
    }
    if (code != previousLangCode_) {
        state.current = code;
        engine::Log::Info("LanguageDropBox", "현재 언어 :{}", static_cast<int>(code));
    }
}

} // namespace game
