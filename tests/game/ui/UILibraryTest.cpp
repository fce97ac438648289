// The UI library: sort orders by open count, pooled backdrops, the back key's close, the request
// broker and the message modal.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/StringTables.h"
#include "game/ui/library/AdjustSortingOrderBasedParent.h"
#include "game/ui/library/Common_Modal.h"
#include "game/ui/library/Indicator.h"
#include "game/ui/library/MessageModal.h"
#include "game/ui/library/UI_Controller.h"
#include "game/ui/library/WaitingSpinner.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game {
namespace {

// The base fixture has built the views by the time these members are set up, so `ui` can refer to
// their controller. `logged` is declared before `listener` because the callback writes into it.
struct UILibraryTest : uitest::ScreensFixture {
    UI_Controller& ui = *views->uiController;
    std::vector<std::string> logged;
    int listener = engine::Log::AddListener(
        [this](engine::LogLevel, const std::string& line) { logged.push_back(line); });
    // The callback holds `this`, and the log is reached statically, beyond the life of one test.
    // Left registered, it would write into a destroyed vector at the next log line.
    ~UILibraryTest() override { engine::Log::RemoveListener(listener); }

    static int Order(const UI_Base& panel) { return panel.canvas()->sortingOrder(); }
    static int DimOrder(const UI_Base& panel) {
        return panel.GetDim()->GetComponent<engine::Canvas>()->sortingOrder();
    }
    bool Logged(const std::string& text) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(text) != line.npos; });
    }
};

TEST_F(UILibraryTest, SortOrdersFollowTheOpenCountAndBackdropsComeFromThePool) {
    // Each open panel adds 10 to the sort order and its backdrop sits one below: the first gets 10
    // and 9, the second 20 and 19. The second backdrop therefore covers the first panel but not
    // its own.
    auto* modal = ui.Open<MessageModal>(UIType::MessageModal, UI_Controller::kPopupLayer);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(Order(*modal), 10);
    EXPECT_EQ(DimOrder(*modal), 9);
    EXPECT_EQ(modal->GetDim()->GetComponent<engine::Canvas>()->sortingLayerName(), "Popup-1");

    auto* common = ui.Open<Common_Modal>(UIType::Common_Modal, UI_Controller::kPopupLayer);
    EXPECT_EQ(Order(*common), 20);
    EXPECT_EQ(DimOrder(*common), 19);
    Dim* backdrop = common->GetDim();
    common->Close();
    EXPECT_FALSE(common->isOpen());
    EXPECT_FALSE(backdrop->gameObject().activeSelf());

    // Opened again it gets the same order and the same backdrop, shown behind it.
    ui.Open(UIType::Common_Modal, UI_Controller::kPopupLayer);
    // Closing brought the count back to one open panel, so reopening gives 20 again. The order
    // follows how many panels are open, not how often one was opened.
    EXPECT_EQ(Order(*common), 20);
    EXPECT_EQ(common->GetDim(), backdrop);
    EXPECT_TRUE(backdrop->gameObject().activeSelf());
    EXPECT_EQ(backdrop->transform().parent(), common->transform().parent());

    // A backdrop set to close its panel does so once tapped.
    driver.Frames(60);
    auto area = driver.ScreenRect(backdrop->gameObject().path());
    ASSERT_TRUE(area);
    // The tap lands 10 units in from the backdrop's corner, where the panel in front does not
    // cover it.
    driver.Tap({area->x + 10, area->y + 10});
    EXPECT_FALSE(common->isOpen());
    EXPECT_TRUE(modal->isOpen());
}

TEST_F(UILibraryTest, TheBackKeyClosesTheLastPanelFirstAndThenTheViews) {
    // With nothing open the call returns false, which tells the caller that no panel took the key.
    // The same is checked again once everything has been closed.
    EXPECT_FALSE(ui.CloseLastActiveUI());
    auto* view = MakeView("popup");
    view->OpenImmediate();
    auto* modal = ui.Open<MessageModal>(UIType::MessageModal, UI_Controller::kPopupLayer);
    // The spinner asked for twice is one panel: one close takes it away for good.
    auto* spinner = ui.Open<WaitingSpinner>(UIType::WaitingSpinner, UI_Controller::kWaitingLayer);
    ui.Open(UIType::WaitingSpinner, UI_Controller::kWaitingLayer);
    spinner->Close();
    EXPECT_FALSE(spinner->isOpen());

    // The view was opened before the modal, so the modal goes first. This press would be spent on
    // the spinner if opening it twice had left a second entry behind.
    driver.Back();
    EXPECT_FALSE(modal->isOpen());
    EXPECT_TRUE(view->isOpen());
    driver.Back();
    EXPECT_FALSE(view->isOpen());
    EXPECT_FALSE(ui.CloseLastActiveUI());
}

TEST_F(UILibraryTest, TheBrokerAnswersOnceAndLogsWhatGoesAstray) {
    std::vector<std::string> answered;
    // The panel opens and the callback runs inside this call, and the request is dropped
    // afterwards. That is why the later Response and CancelRequest for the same sender find
    // nothing and only log.
    views->connector.Request("shop", UIType::WaitingSpinner, "Waiting",
                             [&](UI_Base* panel) { answered.push_back("first"); });
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_TRUE(views->waitingSpinner->isOpen());
    EXPECT_FALSE(views->connector.HasRequest("shop"));

    views->connector.Response("shop", views->waitingSpinner.get());
    EXPECT_TRUE(Logged("No response action found for sender: shop"));
    views->connector.CancelRequest("shop");
    EXPECT_TRUE(Logged("No active request found for sender: shop"));

    // No settings panel exists yet: the open fails, is logged, and the response never runs.
    views->connector.Request("settings", UIType::Setting_Modal, "Popup-1",
                             [&](UI_Base*) { answered.push_back("settings"); });
    EXPECT_EQ(answered.size(), 1u);
    EXPECT_TRUE(Logged("UI not found: Setting_Modal"));
    EXPECT_TRUE(Logged("Failed to open UI of type Setting_Modal for sender settings"));
    // A direct open throws to its caller, while the failed request above only left lines in the
    // log. Code that calls Open itself has to be ready for the exception.
    EXPECT_THROW(ui.Open(UIType::DevAlert, "Popup-1"), std::runtime_error);
}

TEST_F(UILibraryTest, TheMessageModalShowsWhatItIsGiven) {
    auto* modal = ui.Open<MessageModal>(UIType::MessageModal, UI_Controller::kPopupLayer);
    int confirmed = 0;
    // The title is empty, so the object around it is hidden along with the text. The message is a
    // string id that the modal looks up, not the text to show.
    modal->SetupMessage("", "game_quit_desc");
    // Only one button is described, so the second one must be hidden and not keep an earlier label
    // or action.
    modal->SetupBtn({{"btn_confirm", [&] { ++confirmed; }}});
    driver.Frames(60);
    EXPECT_FALSE(modal->title->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(modal->message->TMP()->text(), StringTables::Current().Get("game_quit_desc"));
    EXPECT_TRUE(modal->btns[0]->gameObject().activeSelf());
    EXPECT_FALSE(modal->btns[1]->gameObject().activeSelf());
    EXPECT_EQ(driver.TextOf(modal->btns[0]->gameObject().path() + "/txtLabel"),
              StringTables::Current().Get("btn_confirm"));
    ASSERT_TRUE(driver.Tap(modal->btns[0]->gameObject().path()));
    // The second tap also finds its button, since the modal is still open, but the action was used
    // up by the first. A quick double tap can't confirm twice.
    ASSERT_TRUE(driver.Tap(modal->btns[0]->gameObject().path()));
    EXPECT_EQ(confirmed, 1) << "a button's action runs once";
    EXPECT_TRUE(modal->isOpen()) << "the caller's action decides whether it closes";
}

TEST_F(UILibraryTest, TheBadgeBlinksWhileShownAndEffectsSortAboveTheirCanvas) {
    auto* badge = UIFactory::Rect("badge", &views->transform(), {20, 20});
    auto* image = badge->AddComponent<engine::Image>();
    auto* indicator = badge->AddComponent<Indicator>();
    EXPECT_FALSE(badge->activeSelf()) << "hidden when it wakes";
    indicator->OnIndicator(true);
    // One blink takes a second: alpha falls from 1 to 0.2 in the first half and climbs back in the
    // second. The tolerance of 0.05 allows for whole frames.
    driver.Wait(0.5);
    EXPECT_NEAR(image->color().a, 0.2f, 0.05f);
    driver.Wait(0.5);
    EXPECT_NEAR(image->color().a, 1, 0.05f);

    auto* screen = UIFactory::Fill("screen", &views->transform());
    auto* canvas = screen->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(300);
    auto* effect = UIFactory::Rect("effect", &screen->transform(), {20, 20});
    // The order is an offset from the canvas above: 300 plus 5 gives 305. The effect was given no
    // canvas of its own, so the component has to add one, and the frames below give it time to do
    // so.
    effect->AddComponent<AdjustSortingOrderBasedParent>()->order = 5;
    driver.Frames(3);
    ASSERT_NE(effect->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(effect->GetComponent<engine::Canvas>()->sortingOrder(), 305);
}

} // namespace
} // namespace game
