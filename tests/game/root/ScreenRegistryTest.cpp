// The screen registry of a started game: every screen the game's features reach by name is
// there under that name, and is the screen they expect.

#include <string>

#include "game/board/UIBubbleDiscard.h"
#include "game/board/UIInventory.h"
#include "game/events/UIRoulette.h"
#include "game/hud/UICollectionSet.h"
#include "game/hud/UIDailyBonusTrack.h"
#include "game/hud/UIDailyGift.h"
#include "game/hud/UIInfoPopups.h"
#include "game/hud/UIItemCollection.h"
#include "game/hud/UIThrottleTutorial.h"
#include "game/orders/ReorderMessage.h"
#include "game/orders/UIDailyQuest.h"
#include "game/orders/UIFixedOrderStart.h"
#include "game/orders/UILevelUpReward.h"
#include "game/outgame/UIBuildCharacterDetail.h"
#include "game/outgame/UIBuildCompleteReward.h"
#include "game/outgame/UIBuildWorkItemDetail.h"
#include "game/outgame/UICutscene.h"
#include "game/passes/UIEventPass.h"
#include "game/passes/UIEventPassPopups.h"
#include "game/passes/UIPass.h"
#include "game/services/UIAdPopcornPointBox.h"
#include "game/services/UIDevTool.h"
#include "game/services/UIFreeCash.h"
#include "game/services/UINaverPoint.h"
#include "game/services/UIPostBox.h"
#include "game/services/UIRateApp.h"
#include "game/shop/MergePass.h"
#include "game/shop/OptionPackages.h"
#include "game/shop/PortalOffers.h"
#include "game/shop/SaleWindowOffer.h"
#include "game/shop/TimedPackages.h"
#include "game/shop/UIAdRemove.h"
#include "game/shop/UIBoardExpand.h"
#include "game/shop/UIEnergyShop.h"
#include "game/shop/UIFreeDiaGift.h"
#include "game/shop/UIGoogleReceiver.h"
#include "game/shop/UIHolyCatInstant.h"
#include "game/shop/UILowResource.h"
#include "game/shop/UIOnePlusTwoPopup.h"
#include "game/shop/UIPackageStep.h"
#include "game/shop/UIRelayBonus.h"
#include "game/shop/UIShop.h"
#include "game/shop/UIStarterPack.h"
#include "game/shop/UIWeeklyPackage.h"
#include "game/shop/UIWeeklyPackageParade.h"
#include "game/shop/UIWeeklyPackagePopup.h"
#include "game/ui/Reward_Encourage.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UITransition.h"
#include "game/ui/UITutorial.h"
#include "game/ui/UIViews.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using game::ViewController;

// Each instantiation has the same plain function signature whatever T is, so its address can be
// stored in a table row and the type to test for travels with the row.
template <class T>
bool Is(const ViewController* view) {
    // The cast succeeds for T itself and for classes derived from it, and gives null for an
    // unrelated screen. A null view also gives false, so this alone could not tell a missing
    // screen from one of the wrong kind.
    return dynamic_cast<const T*>(view) != nullptr;
}

// Walks a table of names and checks each one three ways: the registry finds a screen under it, the
// screen is of the listed kind, and the registry gives the same name back for that screen.
// Afterwards it compares the registry's direct fields with the lookup by name.
TEST_F(StartupTest, EveryNamedScreenIsInTheRegistryAsItsOwnKind) {
    Boot();
    // Stops the test at once if the board is not reached, since the registry is examined in the
    // state of a started game.
    ASSERT_TRUE(ReachBoard());
    auto* views = game::UIViews::Instance();
    // Fatal, because everything below goes through this pointer.
    ASSERT_NE(views, nullptr);
    struct Case {
        const char* name;
        // Points at one instantiation of Is. The row for "shop" holds Is<game::UIShop>, so calling
        // it asks whether the found view is a UIShop.
        bool (*is)(const ViewController*);
    };
    // A name need not resemble its class: "starGift" is a UIDailyGift2 and "energyPack" a
    // UIPackageStep. Several names share a class, such as the four seasonal packages, and for
    // those the kind check cannot tell one row from another. The row for "loading" asks only for
    // the base class, which any view that was found satisfies, so it checks presence and name
    // alone. A screen that is renamed or changes class needs its row changed too.
    const Case cases[] = {
        {"cutscene", Is<game::UICutscene>},
        {"focus", Is<game::UIFocus>},
        {"energyShop", Is<game::UIEnergyShop>},
        {"itemCollection", Is<game::UIItemCollection>},
        {"levelUpReward", Is<game::UILevelUpReward>},
        {"inventory", Is<game::UIInventory>},
        {"transition", Is<game::UITransition>},
        {"buildWorkItemDetail", Is<game::UIBuildWorkItemDetail>},
        {"buildCharacterDetail", Is<game::UIBuildCharacterDetail>},
        {"buildCompleteReward", Is<game::UIBuildCompleteReward>},
        {"devTool", Is<game::UIDevTool>},
        {"messagePopup", Is<game::UIMessagePopup>},
        {"freeCash", Is<game::UIFreeCash>},
        {"dailyQuest", Is<game::UIDailyQuest>},
        {"dailyGift", Is<game::UIDailyGift>},
        {"starGift", Is<game::UIDailyGift2>},
        {"dimSumGift", Is<game::UIDailyDimSum>},
        {"collectionSet", Is<game::UICollectionSet>},
        {"pass", Is<game::UIPass>},
        {"newOriginItem", Is<game::UINewOriginItem>},
        {"shop", Is<game::UIShop>},
        {"starterPack", Is<game::UIStarterPack>},
        {"rateApp", Is<game::UIRateApp>},
        {"lowResource", Is<game::UILowResource>},
        {"loading", Is<ViewController>},
        {"dailyBonusTrack", Is<game::UIDailyBonusTrack>},
        {"googlePointReceiver", Is<game::UIGoogleReceiver>},
        {"magicItemInfo", Is<game::UIMagicItemInfo>},
        {"reorder", Is<game::ReorderMessage>},
        {"naver", Is<game::UINaverPoint>},
        {"adRemove", Is<game::UIAdRemove>},
        {"mergePassEncouragement", Is<game::MergePass>},
        {"rewardEncourage", Is<game::Reward_Encourage>},
        {"postBox", Is<game::UIPostBox>},
        {"fixedOrderStart", Is<game::UIFixedOrderStart>},
        {"freeDiaGift", Is<game::UIFreeDiaGift>},
        {"roulette", Is<game::UIRoulette>},
        {"bubbleDiscard", Is<game::UIBubbleDiscard>},
        {"throttleTutorial", Is<game::UIThrottleTutorial>},
        {"seasonPassTutorial", Is<game::UITutorial>},
        {"adPopcornPointBox", Is<game::UIAdPopcornPointBox>},
        {"holyCatInstant", Is<game::UIHolyCatInstant>},
        {"boardExpand", Is<game::UIBoardExpand>},
        {"energyPack", Is<game::UIPackageStep>},
        {"diaPack", Is<game::UIPackageStep>},
        {"onlyOneChance", Is<game::UIOnlyOneChance>},
        {"luxuryPackage", Is<game::UILuxuryPackage>},
        {"portalStart", Is<game::UIPortalStart>},
        {"magicPortalPack", Is<game::UIMagicPortalPack>},
        {"crazyJoyPack", Is<game::UICrazyPopup>},
        {"doubleDia", Is<game::UIWeeklyPackage>},
        {"weekendPackage", Is<game::UIWeeklyPackagePopup>},
        {"onePlusPackage", Is<game::UIWeeklyPackagePopup>},
        {"relayBonus", Is<game::UIRelayBonus>},
        {"energyParade", Is<game::UIWeeklyPackageParade>},
        {"diaParade", Is<game::UIWeeklyPackageParade>},
        {"buyOneGetTwoPackage", Is<game::UIOnePlusTwoPopup>},
        {"samePriceBiggerProductPackage", Is<game::UISamePriceBiggerProduct>},
        {"threeCandiChooseOnePackage", Is<game::UIWeeklyPackagePopupSelect>},
        {"chuseokPackage", Is<game::UITimeSeasonPackage>},
        {"christmasPackage", Is<game::UITimeSeasonPackage>},
        {"valentinePackage", Is<game::UITimeSeasonPackage>},
        {"lunarNewYearPackage", Is<game::UITimeSeasonPackage>},
        {"eventPassEnd", Is<game::UIEventPassEnd>},
        {"eventPass", Is<game::UIEventPass>},
    };
    for (const auto& c : cases) {
        auto* view = views->Find(c.name);
        // Reported without ending the test, so one run lists every missing name. The continue is
        // needed because the name check below dereferences the view.
        if (view == nullptr) {
            ADD_FAILURE() << c.name << " is not in the registry";
            continue;
        }
        EXPECT_TRUE(c.is(view)) << c.name << " is another kind of screen";
        // This is what separates rows that share a class. If "weekendPackage" and "onePlusPackage"
        // led to one and the same instance, the kind check would pass for both, but NameOf could
        // return only one of the two names and the other row would fail.
        EXPECT_EQ(views->NameOf(*view), c.name) << "the open screens list it under its name";
    }
    // The fields must refer to the very objects the registry finds, not to second instances of the
    // same class, so addresses are compared. Two nulls would compare equal here, but all four
    // names are also in the table, so a missing one has already failed in the loop.
    EXPECT_EQ(views->focus.get(), views->Find("focus"));
    EXPECT_EQ(views->messagePopup.get(), views->Find("messagePopup"));
    EXPECT_EQ(views->transition.get(), views->Find("transition"));
    EXPECT_EQ(views->loading.get(), views->Find("loading"));
}

} // namespace
} // namespace shell_test
