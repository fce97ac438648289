#pragma once
// The people of the street by id, and which way their portraits face.

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "game/data/tables/CharacterData.h"

namespace game {

class CharacterManager {
public:
    explicit CharacterManager(const CharacterData& data) : data_(data) {}

    // Every row, in table order.
    const std::vector<CharacterProperty>& Props() const { return data_.properties; }
    // The row of an id (0 is the shop keeper), or null.
    const CharacterProperty* GetProp(int32_t characterId) const;
    // Faces the portrait left (dir -1) or right (dir +1), whichever way its art is drawn.
    void ConvertTransformDirection(engine::Transform& transform, int dir,
                                   int32_t characterId) const;
    // The player has met the character: the collection keeps it as "{id}_{type name}".
    void AddCustomer(int32_t id) const;

private:
    const CharacterData& data_;
};

} // namespace game
