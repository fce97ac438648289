#pragma once
// The single lookup point for player-facing text: an id is searched through the string tables
// in a fixed order, the table that holds it is remembered, and the text of the selected
// language comes back, or "@" and the id when no table has it.

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/i18n/FormatArg.h"

namespace game {

// The string table collections, in search order; the name is the table's file name.
enum class LocalizeTable {
    General = 0,
    Character = 1,
    Customer = 2,
    CutScene = 3,
    Manager = 4,
    Item = 5
};

class StringTables : public engine::Component {
public:
    // The lookups and their memory of which table holds an id: one of the run's instances, so
    // that screens built before (or without) the splash scene's component find their texts.
    class Lookup {
    public:
        // The empty text for an empty or blank id, "@" + id when no table has it.
        std::string Get(std::string_view id);
        std::string Get(std::string_view id, std::span<const engine::FormatArg> values);
        std::string Get(std::string_view id, std::initializer_list<engine::FormatArg> values) {
            return Get(id, std::span<const engine::FormatArg>(values.begin(), values.size()));
        }
        // Whether the id has been found in a table before (the cache never forgets).
        bool IsCached(std::string_view id) const { return idToTable_.contains(id); }

    private:
        std::map<std::string, std::string, std::less<>> idToTable_;
    };

    // The registered instance, or nullptr before the splash scene has made one.
    static StringTables* Instance();
    // The run's lookups, whether or not a component is registered.
    static Lookup& Current();

    // Registers this component (the first one stays), keeps its object across scene loads and
    // then tells the caller the strings are ready.
    void Create(const std::function<void()>& onStringInit = {});

    // The run's lookups, reached through the registered component.
    std::string Get(std::string_view id) { return Current().Get(id); }
    std::string Get(std::string_view id, std::span<const engine::FormatArg> values) {
        return Current().Get(id, values);
    }
    std::string Get(std::string_view id, std::initializer_list<engine::FormatArg> values) {
        return Current().Get(id, values);
    }

    // The search order and the table names.
    static const std::array<LocalizeTable, 6>& Tables();
    static std::string_view TableName(LocalizeTable table);

protected:
    void OnDestroy() override;
};

} // namespace game
