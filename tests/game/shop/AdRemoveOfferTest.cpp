// The ad-removal offer: when the building view may offer it, what it shows, and that only a
// paid purchase closes it.

#include <gtest/gtest.h>

#include "game/data/UserAPI.h"
#include "game/shop/UIAdRemove.h"
#include "game/unlocks/GameOpenSequence.h"
#include "tests/game/shop/ShopFixture.h"

namespace game_test {
namespace {

using game::UIAdRemove;

struct AdRemoveOfferTest : ShopFixture {};

TEST_F(AdRemoveOfferTest, ItIsDueOnlyUnownedUnshownAndAfterAPaidAd) {
    StartShop();
    struct Case {
        bool owned;
        bool shown;
        bool watchedAd;
        bool due;
    };
    // The first row is the one where the offer is due. Each later row changes one condition of it
    // (owned, then shown, then no ad watched), so a failing row points at the condition that was
    // ignored.
    for (auto c : {Case{false, false, true, true}, Case{true, false, true, false},
                   Case{false, true, true, false}, Case{false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "owned " << c.owned << ", shown " << c.shown
                                        << ", watched " << c.watchedAd);
        auto& bought = game::UserAPI::GetPurchase().InAppData;
        if (c.owned) {
            bought[UIAdRemove::SKU] = {};
        } else {
            // The purchase record carries over from row to row. Row two adds the product, so
            // without this erase rows three and four would be refused for being owned and would
            // prove nothing about their own condition.
            bought.erase(UIAdRemove::SKU);
        }
        game::GameOpenSequence::Instance().SetPopupOpened(game::EOpenPopupSequenceType::RemoveAds,
                                                          c.shown);
        game::UserAPI::UpdateLogData("SHOW_AD", c.watchedAd ? 1 : 0);
        EXPECT_EQ(UIAdRemove::IsDue(), c.due);
    }
}

TEST_F(AdRemoveOfferTest, APaidPurchaseClosesTheOfferAndAFailedOneLeavesItOpen) {
    StartShop({.buy = engine::StoreSettings::Buy::Fail});
    auto* offer = UIAdRemove::Build(nullptr);
    offer->OpenImmediate();
    Step(30);
    EXPECT_EQ(offer->rewardValue->text(), "660");
    EXPECT_FALSE(offer->price->text().empty()) << "the store's price";

    offer->OnPurchase();
    Step(30);
    EXPECT_TRUE(offer->isOpen());
    EXPECT_FALSE(game::UserAPI::GetPurchase().InAppData.contains(UIAdRemove::SKU));

    // The same open offer is used again with the store now completing payments, so a failed
    // attempt must not leave it unable to buy. The 660 diamonds granted below match the amount the
    // offer showed.
    SetStore({.buy = engine::StoreSettings::Buy::Complete});
    offer->OnPurchase();
    Step(30);
    EXPECT_FALSE(offer->isOpen());
    EXPECT_EQ(Dia(), 660);
    EXPECT_FALSE(UIAdRemove::IsDue());
}

} // namespace
} // namespace game_test
