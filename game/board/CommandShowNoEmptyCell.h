#pragma once
// Tells the player the board has no free cell: the board's floating message at the given
// sorting order of the "Default" layer, and the "full" effect. The board runs it whenever a
// spawn, a throw or a cast finds no room. It takes the arguments every command takes; only the
// sorting order is used.

#include <string>

#include "engine/core/Object.h"

namespace game {

class InGameMessage;

class CommandShowNoEmptyCell {
public:
    explicit CommandShowNoEmptyCell(InGameMessage* message) : message_(message) {}

    static constexpr const char* kSortingLayer = "Default";
    static constexpr const char* kEffect = "full";
    static constexpr float kEffectVolume = 0.5f;

    void Execute(int sortingOrder, const std::string& placementKey = {}, bool skip = false);

private:
    engine::Ref<InGameMessage> message_;
};

} // namespace game
