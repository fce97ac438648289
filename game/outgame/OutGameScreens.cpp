/*
 * Hands the same registry to each build screen's own Build, which lays that screen out.
 */
#include "game/outgame/OutGameScreens.h"

#include "game/outgame/UIBuildCharacterDetail.h"
#include "game/outgame/UIBuildCompleteReward.h"
#include "game/outgame/UIBuildWorkItemDetail.h"

namespace game {

void OutGameScreens::Build(UIViews& views) {
    UIBuildWorkItemDetail::Build(views);
    UIBuildCompleteReward::Build(views);
    UIBuildCharacterDetail::Build(views);
}

} // namespace game
