#pragma once
// The cutscene player: looks a cutscene's lines up in the table and opens the cutscene screen
// after a short delay, with the game's input held off meanwhile. A new shop floor plays the
// cutscene of its id; the portal offer and the replay button ask for theirs. An id the table
// does not have plays nothing. One of the run's instances.

#include <cstdint>

#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "game/data/tables/CutSceneData.h"

namespace game {

class Cutscene {
public:
    // The delay every caller uses, in milliseconds.
    static constexpr int kDelayMs = 400;

    explicit Cutscene(const CutSceneData& table) : dic_(table) {}

    static Cutscene& Instance();
    static Cutscene* Find();

    // From the start-up step on, every new floor plays its cutscene.
    void ListenForNewFloors();
    // Plays cutscene `id` after `delay` ms, at once or through the screen queue.
    void StartSequence(int32_t id, bool immediate, int delay);
    bool Has(int32_t id) const { return dic_.properties.contains(id); }

    // The marks a played cutscene leaves in the record's log store: the one before it seen
    // (its history), and this one ended.
    static void MarkSeenBefore(int32_t id);
    static void MarkFinished(int32_t id);

private:
    engine::Task<> Play(int32_t id, bool immediate, int delay);

    const CutSceneData& dic_;
    engine::Subscription newFloor_;
};

} // namespace game
