#pragma once
// The characters that walk the street's floors: each floor's manager, who strolls the pavement
// in front of the shop once hired and now and then says one of their lines, and the bike rider
// who laps the bicycle workshop's pavement.

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class StreetCharacters {
public:
    // The floor whose pavement the rider laps.
    static constexpr int32_t kRiderFloor = 7;

    // The manager of floor `id` under the frame, hidden until the floor shows it.
    static engine::GameObject* AddManager(engine::Transform& frame, int32_t id,
                                          int32_t characterId);
    // The rider, riding from the start.
    static engine::GameObject* AddRider(engine::Transform& frame);
};

} // namespace game
