#pragma once
// Cutscene scripts: the ordered lines of each cutscene id, who speaks and on which side.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/data/tables/BaseDataSo.h"

namespace game {

struct ScriptInfo {
    int32_t characterId = 0;
    int32_t pos = 0;
    QUILLORY_JSON_FIELDS(characterId, pos)
};

// One line of the table file: the cutscene it belongs to and the line itself.
struct Sequence {
    int32_t id = 0;
    ScriptInfo scripts;
    QUILLORY_JSON_FIELDS(id, scripts)
};

class CutSceneData : public BaseDataSo {
public:
    // Filling: a line joins the end of its cutscene's list, which the first line creates.
    void Clear() override { properties.clear(); }
    void AddItem(const Sequence& line) { properties[line.id].push_back(line.scripts); }

    std::map<int32_t, std::vector<ScriptInfo>> properties;
};

} // namespace game
