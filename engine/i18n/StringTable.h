#pragma once
// One named table of localised texts, read from a file shaped
// {"id": {"en": "...", "ko": "...", "ja": "...", "zh-Hans": "...", "zh-Hant": "..."}}.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StringTable {
public:
    using Texts = std::map<std::string, std::string, std::less<>>; // locale -> text

    // Reads a table named after the file. A file that is not such an object logs one line
    // naming it and gives nothing; entries of the wrong shape are skipped with one line too.
    static std::optional<StringTable> Load(const std::filesystem::path& file);

    StringTable(std::string name, std::map<std::string, Texts, std::less<>> entries);

    const std::string& name() const { return name_; }
    // The text of an id in a locale, or null when the id or that locale's text is missing.
    const std::string* Find(std::string_view id, std::string_view locale) const;
    bool HasEntry(std::string_view id) const { return entries_.contains(id); }
    // Every entry, for checks over the shipped texts.
    const std::map<std::string, Texts, std::less<>>& entries() const { return entries_; }

private:
    std::string name_;
    std::map<std::string, Texts, std::less<>> entries_;
};

} // namespace engine
