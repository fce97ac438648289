#pragma once
// The localisation service: the string tables of assets/strings, the selected locale and its
// change event. Lookups say when an id is missing and leave it to the game what to show then.
// Placeholders follow fmt's syntax: "{0}", "{1}", "{0:02}".

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/event/Event.h"
#include "engine/i18n/FormatArg.h"
#include "engine/i18n/StringTable.h"

namespace engine {

class Localization : public EngineModule {
public:
    explicit Localization(Engine& engine);
    // The running engine's service.
    static Localization& Get();

    // Tables: loaded from the assets' strings folder on first use, or from a folder given here
    // (which replaces what was loaded). A malformed file is logged and the others still load.
    void LoadFolder(const std::filesystem::path& folder);
    void EnsureLoaded();
    bool loaded() const { return loaded_; }
    const StringTable* FindTable(std::string_view table);

    // Locales: the game's five codes, "en" selected until told otherwise.
    static const std::vector<std::string>& GameLocales();
    const std::vector<std::string>& availableLocales() const { return locales_; }
    const std::string& selectedLocale() const { return selected_; }
    // False, and nothing changes, for a code that is not available. Raises onLocaleChanged
    // when the locale really changes.
    bool SelectLocale(std::string_view code);
    Event<const std::string&> onLocaleChanged{"localeChanged"};
    // A locale whose text stands in when the selected one lacks an entry; empty for none.
    void SetFallbackLocale(std::string code) { fallback_ = std::move(code); }

    // Entries in the selected locale: the text as written, or none when the table, the id or
    // the locale's text is missing.
    std::optional<std::string> Find(std::string_view table, std::string_view id);
    // The same with its placeholders filled in.
    std::optional<std::string> Format(std::string_view table, std::string_view id,
                                      std::span<const FormatArg> args);
    std::optional<std::string> Format(std::string_view table, std::string_view id,
                                      std::initializer_list<FormatArg> args) {
        return Format(table, id, std::span<const FormatArg>(args.begin(), args.size()));
    }
    // Fills the placeholders of a text; a bad placeholder or a missing argument is logged and
    // the text comes back as written.
    static std::string FormatText(std::string_view text, std::span<const FormatArg> args);

private:
    std::filesystem::path defaultFolder_;
    std::map<std::string, StringTable, std::less<>> tables_;
    bool loaded_ = false;
    std::filesystem::path loadedFolder_;
    // Tables asked for but not loaded, each logged once.
    std::set<std::string, std::less<>> missingLogged_;
    std::vector<std::string> locales_;
    std::string selected_ = "en";
    std::string fallback_;
};

} // namespace engine
