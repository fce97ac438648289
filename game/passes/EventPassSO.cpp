#include "game/passes/EventPassSO.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "engine/json/JsonDocument.h"

namespace game {

std::optional<EventPassSO> EventPassSO::Load(const std::filesystem::path& tablesDir,
                                             EventPassType type) {
    const auto path = tablesDir / "eventpass" / (engine::EnumToString(type) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("EventPassSO", "no table file at {}", path.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::FromJsonText<EventPassSO>(text.str());
    if (!parsed) {
        engine::Log::Error("EventPassSO", "{}: {}", path.string(), parsed.error());
        return std::nullopt;
    }
    EventPassSO table = std::move(parsed).value();
    bool ok = table.type == type;
    for (size_t i = 0; ok && i < table.properties.size(); ++i) {
        const auto& row = table.properties[i];
        ok = row.idx == static_cast<int32_t>(i + 1) && row.levelUpPoints > 0 && row.levelUpDia >= 0;
    }
    if (!ok) {
        engine::Log::Error("EventPassSO", "{}: levels must run 1..N with points; left out",
                           path.string());
        return std::nullopt;
    }
    return table;
}

} // namespace game
