/*
 * Looks up texts by table and id in the selected locale, then in the fallback, and fills their
 * placeholders. Tables are read on the first lookup unless LoadFolder() ran before. A failed
 * lookup travels up as an empty optional, while a text that cannot be formatted comes back
 * unfilled.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Only the path is kept here; no string file is read yet.
Localization::Localization(Engine& engine)
    : defaultFolder_(engine.assetsDir() / "strings"), locales_(GameLocales()) {}

Localization& Localization::Get() {
    return Engine::Current().Module<Localization>();
}

const std::vector<std::string>& Localization::GameLocales() {
    static const std::vector<std::string> locales = {"en", "ko", "ja", "zh-Hans", "zh-Hant"};
    return locales;
}

void Localization::LoadFolder(const std::filesystem::path& folder) {
    tables_.clear();
    missingLogged_.clear();
    loadedFolder_ = folder;
    // Set before reading, so a folder that cannot be read is not tried again on each lookup. The
    // old tables are gone by then too.
    loaded_ = true;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        Log::Error("Localization", "cannot read the string folder {}: {}", folder.string(),
                   ec.message());
        return;
    }
    // Directory order is unspecified; sorting makes the order of loading and of log lines
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (auto table = StringTable::Load(file)) {
            // The key is copied because name() refers into the table that is moved next.
            std::string name = table->name();
            tables_.insert_or_assign(std::move(name), std::move(*table));
        }
    }
}

void Localization::EnsureLoaded() {
    if (!loaded_) {
        LoadFolder(defaultFolder_);
    }
}

// The pointer holds until LoadFolder() clears the tables. That call also forgets the logged names,
// so a table still missing is reported again.
const StringTable* Localization::FindTable(std::string_view table) {
    EnsureLoaded();
    auto it = tables_.find(table);
    if (it != tables_.end()) {
        return &it->second;
    }
    if (missingLogged_.insert(std::string(table)).second) {
        Log::Error("Localization",
                   "no string table \"{}\" was loaded from {}; its texts show "
                   "as their ids",
                   table, loadedFolder_.string());
    }
    return nullptr;
}

bool Localization::SelectLocale(std::string_view code) {
    if (std::find(locales_.begin(), locales_.end(), code) == locales_.end()) {
        return false;
    }
    if (selected_ == code) {
        return true;
    }
    // Stored before the event is raised, so handlers that look up texts already get the new
    // language.
    selected_ = std::string(code);
    Log::Info("Localization", "language {}", selected_);
    onLocaleChanged.Raise(selected_);
    return true;
}

std::optional<std::string> Localization::Find(std::string_view table, std::string_view id) {
    const StringTable* t = FindTable(table);
    if (!t) {
        return std::nullopt;
    }
    const std::string* text = t->Find(id, selected_);
    if (!text && !fallback_.empty()) {
        text = t->Find(id, fallback_);
    }
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> Localization::Format(std::string_view table, std::string_view id,
                                                std::span<const FormatArg> args) {
    auto text = Find(table, id);
    if (!text) {
        return std::nullopt;
    }
    return FormatText(*text, args);
}

std::string Localization::FormatText(std::string_view text, std::span<const FormatArg> args) {
    // Arguments are stored in order, so "{1}" takes the second one. With 7 as the first, "{0:02}"
    // gives "07"; "{1}" with a single argument throws and the text is returned unchanged.
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const auto& arg : args) {
        arg.PushTo(store);
    }
    try {
        return fmt::vformat(fmt::string_view(text.data(), text.size()), store);
    } catch (const fmt::format_error& e) {
        Log::Warn("Localization", "cannot fill in \"{}\" with {} arguments ({}); shown as written",
                  text, args.size(), e.what());
        return std::string(text);
    }
}

} // namespace engine
