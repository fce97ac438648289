#pragma once
// The row of shop floors the player has opened, built from the save record for the whole run:
// the first floor on a fresh save, then one more each time a fully decorated floor's complete
// reward is taken. It holds the steps that pay or grant something (hiring a manager, taking a
// complete reward, collecting a work item) so that each happens once however often it is asked
// for: a second tap or a replayed event finds it done and changes nothing. It is one of the
// run's instances; while loaded, the test driver's dump shows the floors under "outgame".

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/event/Event.h"
#include "game/outgame/OutGameBuild.h"
#include "game/outgame/OutGameManager.h"

namespace game {

class GameTables;

class OutGameBuilds {
public:
    static OutGameBuilds& Get();

    // Builds the row from the save record's floors, in table order; a floor without a table
    // row is logged and left out (its save entry is kept). A save without a floor the table
    // knows opens the first one.
    void Load(const GameTables& tables);
    bool IsLoaded() const { return manager_ != nullptr; }

    const std::vector<std::unique_ptr<OutGameBuild>>& Builds() const { return builds_; }
    OutGameBuild* Find(int32_t id) const;
    const OutGameManager* Manager() const { return manager_.get(); }

    // Opens the floor after the last one, if the table has it and it is not open yet.
    OutGameBuild* AddNextBuild();
    // Hires the manager of a fully decorated floor: takes the diamonds, grants the hire
    // rewards and starts both work items. False, with nothing charged, when the floor is not
    // open or not fully decorated, its manager is hired already, or the diamonds are short.
    bool HireManager(int32_t id);
    // Takes the complete reward of a fully decorated floor: grants it and opens the next
    // floor. False, with nothing granted, when it was taken already or the floor is not
    // complete.
    bool TakeCompleteReward(int32_t id);
    // Collects a ready work item (gold or energy) and starts its next cycle; false when it is
    // not ready.
    bool CollectWork(int32_t id, int32_t workType);
    // The per-step update of every floor's work items.
    void Update();

private:
    OutGameBuild& Open(const OutGameBuildProperty& prop, int32_t level);
    void Grant(const std::vector<OutGameBuildRewardProperty>& rewards) const;

    std::unique_ptr<OutGameManager> manager_;
    std::vector<std::unique_ptr<OutGameBuild>> builds_;
    engine::Subscription report_;
};

} // namespace game
