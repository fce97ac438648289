// The automatic popups on the screen registry: one due popup per arrival in rank order,
// shown flags kept in the store, never two at once, never stuck on a screen that does not open.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "game/data/GameEvents.h"
#include "game/ui/UIFocus.h"
#include "game/unlocks/GameOpenSequence.h"
#include "game/unlocks/OpenSequencer.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game::uitest {
namespace {

using Type = EOpenPopupSequenceType;

struct PopupSequenceTest : ScreensFixture {
    engine::SubscriptionSet registered;

    OpenSequencer& sequencer() { return OpenSequencer::Instance(); }
    GameOpenSequence& flags() { return GameOpenSequence::Instance(); }

    // A popup of the given type that is due while `due` holds.
    ViewController* Candidate(const std::string& name, Type type, int rank, const bool* due,
                              OpenSequencer::Queue queue = OpenSequencer::Queue::Arrival) {
        // The type sits on the view, since the queue entry carries just a name, a rank and the
        // rule. The shown flag is therefore found through the view that the rule returns.
        auto* view = MakeView(name);
        view->popupTypeSetting = static_cast<int>(type);
        engine::Ref<ViewController> ref(view);
        // The rule reads `due` through the pointer each time it runs, so the bool must still exist
        // at every check. `ref` tests false once its view is destroyed, and the rule then offers
        // nothing instead of a dead view.
        registered += sequencer().Add(queue, {name, rank, [ref, due]() -> ViewController* {
                                                  return *due && ref ? ref.get() : nullptr;
                                              }});
        return view;
    }
    // The two frames let the offered view pass through the screen queue, so a test can look at the
    // open screens straight afterwards.
    void Arrive() {
        GameEvents::OnSwitchInOut().Raise(GameMode::OutGame);
        driver.Frames(2);
    }
    void CloseAll() {
        for (auto* view : ViewController::ActiveViewStack()) {
            view->Close();
        }
        driver.Frames(2);
    }
};

TEST_F(PopupSequenceTest, EachArrivalOpensTheFirstDuePopupNotYetShown) {
    bool due = true;
    flags().SetPopupOpened(Type::ValentineMini, true);
    // Added from the last rank to the first, so opening by order of registration would pick
    // removeAds. By rank the order is 1, 3, 16: seasonMini is passed over for its flag, starGift
    // opens, and removeAds is left for a later arrival.
    Candidate("removeAds", Type::RemoveAds, 16, &due);
    Candidate("starGift", Type::StarDaily, 3, &due);
    Candidate("seasonMini", Type::ValentineMini, 1, &due);
    sequencer().Init();

    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"starGift"})
        << "the shown mini popup is skipped; only one popup opens";
    EXPECT_TRUE(flags().GetPopupOpened(Type::StarDaily));
    // Reads the raw key as well. Marks already on a player's device are found by this exact text,
    // so a changed key would offer shown popups again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Game_Popup_Opened_StarDaily"), 1);

    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"starGift"})
        << "an arrival while a popup is up opens nothing more";
    CloseAll();
    EXPECT_TRUE(driver.OpenScreenNames().empty()) << "nothing follows on its own";
    EXPECT_FALSE(sequencer().isProcessing());
    EXPECT_TRUE(sequencer().QueuedNames().empty()) << "the rest waits for the next arrival";

    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"removeAds"});
    CloseAll();
    Arrive();
    EXPECT_TRUE(driver.OpenScreenNames().empty()) << "every due popup was shown in its period";

    // A fresh read of the store, as the next start of the game does.
    GameOpenSequence reloaded;
    EXPECT_TRUE(reloaded.GetPopupOpened(Type::RemoveAds));
    // Daily was never shown here, so this proves that the new object reads real marks and does not
    // answer true for everything.
    EXPECT_FALSE(reloaded.GetPopupOpened(Type::Daily));
}

TEST_F(PopupSequenceTest, OffersDecidedByTheirOwnRulesPassTheirShownFlag) {
    struct Case {
        Type type;
        bool offeredAgain;
    };
    for (auto [type, offeredAgain] :
         {Case{Type::OnlyOneChance, true}, Case{Type::WeeklyRepeatPackage, true},
          Case{Type::Chuseeok, true}, Case{Type::Daily, false}, Case{Type::RemoveAds, false}}) {
        SCOPED_TRACE(engine::EnumToString(type));
        EXPECT_EQ(OpenSequencer::PassesShownFlag(type), offeredAgain);
    }
    bool due = true;
    // The flag is set before the arrival, so the popup can open only if the sequence itself lets
    // this type past its flag.
    flags().SetPopupOpened(Type::OnlyOneChance, true);
    Candidate("onlyOneChance", Type::OnlyOneChance, 5, &due);
    sequencer().Init();
    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"onlyOneChance"});
}

TEST_F(PopupSequenceTest, NothingOpensWhileTheHighlightOverlayIsUp) {
    bool due = true;
    Candidate("starGift", Type::StarDaily, 3, &due);
    sequencer().Init();
    // The overlay needs no target for this: being open is enough to hold the popup back, and it is
    // listed among the open screens as "focus".
    views->focus->SetTarget(nullptr, 100, {});
    views->focus->Open();
    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"focus"});
    // A popup held back must not use up its flag, or the arrival after the overlay closes would
    // skip it.
    EXPECT_FALSE(flags().GetPopupOpened(Type::StarDaily));

    views->focus->Close();
    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"starGift"});
}

TEST_F(PopupSequenceTest, AScreenThatNeverShowsEndsTheSequenceAndIsOfferedAgain) {
    bool due = true;
    auto* gift = Candidate("starGift", Type::StarDaily, 3, &due);
    // Given up at once through the subscription that Add returns, before the sequencer starts.
    sequencer()
        .Add(OpenSequencer::Queue::Arrival,
             {"broken", 0,
              []() -> ViewController* { throw std::runtime_error("its data is missing"); }})
        .Reset();
    // Rank 1 comes before the gift's rank 3, so the throw happens first and the gift must still
    // get its turn.
    registered += sequencer().Add(OpenSequencer::Queue::Arrival,
                                  {"brokenRule", 1, []() -> ViewController* {
                                       throw std::runtime_error("its data is missing");
                                   }});
    sequencer().Init();

    // The player has a popup up: the offer waits behind it in the screen queue, and the
    // switch of view clears every screen, the waiting offer with them.
    auto* shop = MakeView("shop");
    shop->Open();
    driver.Frames(1);
    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"shop"})
        << "a throwing rule drops only its own candidate";
    // The gift is chosen but not yet visible, and the sequence counts as running while it waits
    // behind the shop.
    EXPECT_TRUE(sequencer().isProcessing());
    shop->AllForceClose();
    driver.Frames(2);
    EXPECT_FALSE(sequencer().isProcessing());
    EXPECT_FALSE(flags().GetPopupOpened(Type::StarDaily)) << "it never showed";

    // Destroyed while it waits in the screen queue.
    shop->Open();
    driver.Frames(1);
    Arrive();
    // The first round left the flag unset, so this arrival queued the gift again. Destroying it
    // now must end the sequence, although no close can come from a view that is gone.
    engine::GameObject::Destroy(&gift->gameObject());
    driver.Frames(2);
    EXPECT_FALSE(sequencer().isProcessing());
    shop->Close();

    // Same type and rank as the destroyed gift. The old rule is still registered but its reference
    // is empty, so the choice falls to this view.
    auto* replacement = Candidate("starGift2", Type::StarDaily, 3, &due);
    Arrive();
    EXPECT_TRUE(replacement->isOpen()) << "the next arrival offers again";

    // Hidden by something else without a close: no close event ever comes.
    replacement->gameObject().SetActive(false);
    driver.Frames(2);
    EXPECT_FALSE(sequencer().isProcessing());
    EXPECT_TRUE(flags().GetPopupOpened(Type::StarDaily)) << "it was on screen";
}

TEST_F(PopupSequenceTest, TheStartUpQueueOpensItsOwnCandidates) {
    bool due = true;
    Candidate("dailyGift", Type::Daily, 0, &due, OpenSequencer::Queue::Startup);
    // Due as well, but in the arrival queue, so the start-up run must leave it alone.
    Candidate("starGift", Type::StarDaily, 3, &due);
    sequencer().InitFirstDailyContents();
    driver.Frames(2);
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"dailyGift"});
}

TEST_F(PopupSequenceTest, AStartUpPopupKeptFromTheScreenComesWithTheNextArrival) {
    bool due = true;
    Candidate("christmasSale", Type::Daily, 10, &due, OpenSequencer::Queue::Startup);
    Candidate("starGift", Type::StarDaily, 3, &due);
    sequencer().Init();

    // A first-time spotlight is up at start-up; tapping it leads to the street, and that switch
    // of view clears every screen.
    views->focus->SetTarget(nullptr, 100, {});
    views->focus->Open();
    driver.Frames(1);
    // The spotlight keeps christmasSale off the screen, so the start-up queue has to remember that
    // it still owes a popup.
    sequencer().InitFirstDailyContents();
    driver.Frames(2);
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"focus"});
    views->focus->AllForceClose();
    driver.Frames(2);
    // christmasSale has rank 10 and starGift rank 3, yet the start-up popup wins: ranks order
    // candidates within a queue, not between the two.
    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"christmasSale"})
        << "the start-up's popup comes first, and alone";
    CloseAll();
    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"starGift"});
    CloseAll();

    // Waiting behind another screen when the switch clears it: offered again at the arrival.
    due = true;
    // Only the Daily flag is cleared. StarDaily stays marked as shown, so christmasSale is the one
    // popup that can open in this round.
    flags().SetPopupOpened(Type::Daily, false);
    auto* shop = MakeView("shop");
    shop->Open();
    driver.Frames(1);
    sequencer().InitFirstDailyContents();
    // One frame is enough to put the offer behind the shop, so the forced close below removes it
    // while it is still waiting.
    driver.Frames(1);
    shop->AllForceClose();
    driver.Frames(2);
    EXPECT_FALSE(sequencer().isProcessing());
    EXPECT_TRUE(sequencer().startupPending());
    Arrive();
    EXPECT_EQ(driver.OpenScreenNames(), std::vector<std::string>{"christmasSale"});
    EXPECT_FALSE(sequencer().startupPending());
}

TEST_F(PopupSequenceTest, TheBoardsArrivalRunsItsRulesInRankOrderUntilOneTakesIt) {
    std::vector<std::string> ran;
    bool passTaken = true;
    // Rank 2 is added before rank 1, so the order in `ran` comes from the ranks. Returning true
    // takes the arrival and stops the run; returning false passes it on.
    registered += sequencer().AddBoardRule("portalStart", 2, [&] {
        ran.push_back("portalStart");
        return false;
    });
    registered += sequencer().AddBoardRule("eventPassStart", 1, [&] {
        ran.push_back("eventPassStart");
        return passTaken;
    });
    sequencer().Init();
    // No frames are run before the check, because board rules run inside the event itself.
    GameEvents::OnSwitchInOut().Raise(GameMode::InGame);
    EXPECT_EQ(ran, std::vector<std::string>{"eventPassStart"}) << "the pass keeps the portal back";
    ran.clear();
    passTaken = false;
    GameEvents::OnSwitchInOut().Raise(GameMode::InGame);
    EXPECT_EQ(ran, (std::vector<std::string>{"eventPassStart", "portalStart"}));
}

} // namespace
} // namespace game::uitest
