/*
 * Turns string ids into player-facing text by searching six tables and remembering which one
 * answered. The work and the cache live in Lookup, which belongs to the run; the StringTables
 * component registers itself and forwards to it. Both forms of Get settle the table first and then
 * ask the localization service for the text, and the one with values also formats it. A failure
 * while formatting is logged and falls back to the plain form.
 */
#include "game/ui/StringTables.h"

#include <exception>

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/i18n/Localization.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameRun.h"

namespace game {

namespace {

bool IsBlank(std::string_view id) {
    // An empty id counts as blank too, because the search finds nothing in it.
    return id.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

std::string Missing(std::string_view id) {
    return "@" + std::string(id);
}

} // namespace

StringTables* StringTables::Instance() {
    return GameRun::Registered<StringTables>();
}

StringTables::Lookup& StringTables::Current() {
    return GameRun::Current().Get<Lookup>();
}

void StringTables::Create(const std::function<void()>& onStringInit) {
    // A second component, or one whose registration is refused, stops here and its callback does
    // not run.
    if (Instance() || !GameRun::Register(this)) {
        return;
    }
    // A nested object is left alone, since its lifetime follows its parent's.
    if (!gameObject().transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    }
    if (onStringInit) {
        onStringInit();
    }
}

void StringTables::OnDestroy() {
    GameRun::Unregister(this);
}

const std::array<LocalizeTable, 6>& StringTables::Tables() {
    // The order decides ties: an id present in both General and Item is answered from General.
    static constexpr std::array<LocalizeTable, 6> tables{
        LocalizeTable::General,  LocalizeTable::Character, LocalizeTable::Customer,
        LocalizeTable::CutScene, LocalizeTable::Manager,   LocalizeTable::Item};
    return tables;
}

std::string_view StringTables::TableName(LocalizeTable table) {
    switch (table) {
    case LocalizeTable::General:
        return "General";
    case LocalizeTable::Character:
        return "Character";
    case LocalizeTable::Customer:
        return "Customer";
    case LocalizeTable::CutScene:
        return "CutScene";
    case LocalizeTable::Manager:
        return "Manager";
    case LocalizeTable::Item:
        return "Item";
    }
    // Reached for a value outside the enum, which is treated as General.
    return "General";
}

std::string StringTables::Lookup::Get(std::string_view id) {
    if (IsBlank(id)) {
        return {};
    }
    auto& service = engine::Localization::Get();
    service.EnsureLoaded();
    // A remembered id is asked of its own table alone. If it was found in Customer and Customer
    // has no text for it now, the result is "@" and the id, without a search of the others.
    if (auto cached = idToTable_.find(id); cached != idToTable_.end()) {
        auto text = service.Find(cached->second, id);
        return text && !text->empty() ? *text : Missing(id);
    }
    for (LocalizeTable table : Tables()) {
        auto name = TableName(table);
        auto text = service.Find(name, id);
        // An empty text counts as not found, so the search goes on. A complete miss is not
        // remembered, and the next call searches again.
        if (text && !text->empty()) {
            idToTable_.emplace(std::string(id), std::string(name));
            return *text;
        }
    }
    return Missing(id);
}

std::string StringTables::Lookup::Get(std::string_view id,
                                      std::span<const engine::FormatArg> values) {
    if (IsBlank(id)) {
        return {};
    }
    try {
        auto& service = engine::Localization::Get();
        service.EnsureLoaded();
        auto cached = idToTable_.find(id);
        if (cached == idToTable_.end()) {
            for (LocalizeTable table : Tables()) {
                auto name = TableName(table);
                const auto* found = service.FindTable(name);
                // Having an entry is enough to settle the table here; whether the entry has text
                // is checked further down.
                if (found && found->HasEntry(id)) {
                    cached = idToTable_.emplace(std::string(id), std::string(name)).first;
                    break;
                }
            }
        }
        if (cached == idToTable_.end()) {
            return Missing(id);
        }
        auto text = service.Find(cached->second, id);
        if (!text || text->empty()) {
            return Missing(id);
        }
        // Formatted here rather than by the service, so that a broken placeholder reaches the
        // exception log like any other failure of a lookup.
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        for (const auto& value : values) {
            value.PushTo(store);
        }
        // With the single value 5, "{0} coins" gives "5 coins", while "{1} coins" makes fmt throw
        // and ends in the handler below.
        auto formatted = fmt::vformat(fmt::string_view(text->data(), text->size()), store);
        return formatted.empty() ? Missing(id) : formatted;
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        // The player then sees the text with its placeholders unfilled rather than nothing.
        return Get(id);
    }
}

} // namespace game
