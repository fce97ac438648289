/*
 * Turns a JSON file into a map from id to locale to text and answers lookups in it. A file that
 * cannot be read, parsed or used as an object yields no table, while a bad entry inside a good
 * file costs only that entry. Problems are logged here, so callers need only test the result.
 */
#include "engine/i18n/StringTable.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"

namespace engine {

std::optional<StringTable> StringTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("StringTable", "cannot read the string table {}", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseJsonAs<nlohmann::json>(text.str());
    if (!parsed) {
        Log::Error("StringTable", "skipped the string table {}: {}", file.string(), parsed.error());
        return std::nullopt;
    }
    const nlohmann::json& json = parsed.value();
    if (!json.is_object()) {
        Log::Error("StringTable", "skipped the string table {}: it is not a JSON object",
                   file.string());
        return std::nullopt;
    }
    std::map<std::string, Texts, std::less<>> entries;
    // Collected first so that a file with many bad entries still logs a single line with their
    // count and the first one.
    std::vector<std::string> skipped;
    for (const auto& [id, texts] : json.items()) {
        if (!texts.is_object()) {
            skipped.push_back(id);
            continue;
        }
        // The id is entered before its texts are checked, so one without a usable text still
        // counts for HasEntry(), while Find() gives null.
        Texts& entry = entries[id];
        for (const auto& [locale, value] : texts.items()) {
            if (value.is_string()) {
                entry[locale] = value.get<std::string>();
            } else {
                skipped.push_back(id + "/" + locale);
            }
        }
    }
    if (!skipped.empty()) {
        Log::Error("StringTable", "{}: skipped {} entries that are not texts (first: \"{}\")",
                   file.string(), skipped.size(), skipped.front());
    }
    // The stem names the table: "menu.json" becomes "menu".
    return StringTable(file.stem().string(), std::move(entries));
}

StringTable::StringTable(std::string name, std::map<std::string, Texts, std::less<>> entries)
    : name_(std::move(name)), entries_(std::move(entries)) {}

// The result points into this table and must not outlive it.
const std::string* StringTable::Find(std::string_view id, std::string_view locale) const {
    auto entry = entries_.find(id);
    if (entry == entries_.end()) {
        return nullptr;
    }
    auto text = entry->second.find(locale);
    return text == entry->second.end() ? nullptr : &text->second;
}

} // namespace engine
