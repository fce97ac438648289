/*
 * Exercises the rules that views share: the queue of waiting popups, the back stack, sort orders,
 * backdrops, input locking and forced closing. Open goes through the queue and waits for the popup
 * in front, while OpenImmediate shows the view at once. An opened view gets its sort order and
 * backdrop and may join the back stack; closing takes it off and lets the queue move on. The queue
 * and the stack are static, so what one view does is checked through its effect on the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Log.h"
#include "game/ui/UIIemTouchRestriction.h"

using namespace game;
using namespace game::uitest;

namespace {

using TweenType = ViewController::TweenType;

// A view that refuses to close while `refuse` is set.
class StubbornView : public ViewController {
public:
    bool refuse = true;

protected:
    // Copies the flag on each call, so clearing `refuse` is enough to let a later close through.
    void CheckBeforeClose() override { preventClose = refuse; }
};

struct ViewControllerTest : ScreensFixture {
    std::vector<std::string> Open() const { return driver.OpenScreenNames(); }
};

TEST_F(ViewControllerTest, QueuedPopupWaitsForTheFrontPopupToClose) {
    auto* a = MakeView("a");
    auto* b = MakeView("b");
    auto* c = MakeView("c");
    a->Open();
    EXPECT_TRUE(a->isOpen()) << "nothing in front: the queued open happens before Open returns";
    // With a in front, both calls only add to the queue, in call order.
    b->Open();
    c->Open();
    driver.Frames(3);
    EXPECT_FALSE(b->isOpen());
    EXPECT_EQ(ViewController::ViewOpenQueue(), (std::vector<ViewController*>{b, c}));

    // The caller replacing onClose outright must not strand the queue behind it.
    a->onClose = [] {};
    a->Close();
    // The queue moves on over the following frames, not inside Close.
    driver.Frames(2);
    EXPECT_TRUE(b->isOpen());
    EXPECT_FALSE(c->isOpen()) << "the second queued popup waits for the first in turn";
    b->Close();
    driver.Frames(2);
    EXPECT_TRUE(c->isOpen());
    // A popup leaves the queue when it opens, so the queue is empty while c is still showing.
    EXPECT_TRUE(ViewController::ViewOpenQueue().empty());
    c->Close();
    driver.Frames(1);
    // Processing lasts until the last queued popup has closed, which is later than the queue
    // running empty.
    EXPECT_FALSE(ViewController::isProcessingQueue());
}

TEST_F(ViewControllerTest, QueueWaitsForTheNewestOrderedPopupOnly) {
    auto* a = MakeView("a");
    auto* b = MakeView("b");
    auto* q = MakeView("q");
    a->OpenImmediate();
    b->OpenImmediate();
    // Queued behind b, the newest popup. The older a must not hold it back.
    q->Open();
    // Opening the one at the head again adds nothing, and gives no second vibration.
    int vibes = 0;
    // Subscribed after the first q->Open(), so only a vibration from the second call would be
    // counted.
    auto sub = ViewController::OnWeakVibe().Subscribe([&] { ++vibes; });
    q->Open();
    EXPECT_EQ(vibes, 0);
    EXPECT_EQ(ViewController::ViewOpenQueue().size(), 1u);

    b->Close();
    driver.Frames(2);
    EXPECT_TRUE(q->isOpen());
    EXPECT_TRUE(a->isOpen());
    // Orders go up in tens above the highest open view: a holds 310, b gave up 320 when it closed,
    // so q takes 320.
    EXPECT_EQ(SortOf(q), 320) << "above the older popup that stayed open";
}

TEST_F(ViewControllerTest, SortOrdersStackAboveEachOtherWithBackdropsBelow) {
    auto* a = MakeView("a");
    auto* b = MakeView("b");
    // The second argument is the sort order. 0 asks for the next free one, a positive number is
    // kept as it is.
    auto* fixed = MakeView("fixed", 1000);
    auto* high = MakeView("high", 500);
    a->OpenImmediate();
    b->OpenImmediate();
    EXPECT_EQ(SortOf(a), 310);
    EXPECT_EQ(DimSortOf(a), 309);
    EXPECT_EQ(SortOf(b), 320);
    // The backdrop takes the order one below its view, here 320 - 1, which still puts it above a
    // at 310.
    EXPECT_EQ(DimSortOf(b), 319);
    // Each backdrop sits directly before its view.
    EXPECT_EQ(a->dim()->transform().GetSiblingIndex() + 1, a->transform().GetSiblingIndex());
    EXPECT_EQ(b->dim()->transform().GetSiblingIndex() + 1, b->transform().GetSiblingIndex());

    fixed->OpenImmediate();
    EXPECT_EQ(SortOf(fixed), 1000) << "a fixed order is not raised";
    b->Close();
    a->Close();
    fixed->Close();

    // With the other views closed, a alone would get 310 again. The fixed 500 on the back stack
    // raises it to 500 + 10.
    high->OpenImmediate();
    a->OpenImmediate();
    EXPECT_EQ(SortOf(a), 510) << "above a fixed view on the back stack";
    driver.Frames(1);
    EXPECT_EQ(Open(), (std::vector<std::string>{"high", "a"}));
}

TEST_F(ViewControllerTest, BackKeyClosesTheFrontViewOnly) {
    auto* a = MakeView("a");
    auto* b = MakeView("b");
    auto* fixedNoBack = MakeView("hud", 50, TweenType::None, false);
    // Must be set before opening, as it decides whether the view joins the back stack.
    fixedNoBack->preventBackbutton = true;
    fixedNoBack->OpenImmediate();
    a->OpenImmediate();
    b->OpenImmediate();
    EXPECT_EQ(ViewController::GetFocusedView(), b);

    driver.Back();
    EXPECT_FALSE(b->isOpen());
    EXPECT_TRUE(a->isOpen());
    EXPECT_EQ(ViewController::GetFocusedView(), a);
    driver.Back();
    EXPECT_FALSE(a->isOpen());
    // The back stack is empty by now, though the hud is still open, so this press finds nothing to
    // close.
    driver.Back();
    EXPECT_TRUE(fixedNoBack->isOpen()) << "a view kept off the back stack ignores the back key";
    EXPECT_EQ(ViewController::GetFocusedView(), nullptr);
}

TEST_F(ViewControllerTest, ReopeningMovesAViewToTheTopOfTheBackStack) {
    // Sorted views kept out of the ordered list may be opened again while open.
    auto* a = MakeView("a", -1);
    auto* b = MakeView("b", -1);
    auto* c = MakeView("c", -1);
    for (auto* v : {a, b, c}) {
        v->OpenImmediate();
    }
    // Moves a from the bottom to the top instead of listing it twice.
    a->OpenImmediate();
    EXPECT_EQ(ViewController::ActiveViewStack(), (std::vector<ViewController*>{b, c, a}));
    // a, b and c took 310, 320 and 330. Reopening gives a the next step above c, not its old 310.
    EXPECT_EQ(SortOf(a), 340);
    b->Close();
    EXPECT_EQ(ViewController::ActiveViewStack(), (std::vector<ViewController*>{c, a}))
        << "closing a view below the top leaves the ones above it";

    // An ordered popup that is open is left as it is, callbacks and all.
    auto* ordered = MakeView("ordered");
    ordered->OpenImmediate();
    bool opened = false;
    // Set after the first opening, so only the second OpenImmediate could run it.
    ordered->onOpen = [&] { opened = true; };
    ordered->OpenImmediate();
    EXPECT_FALSE(opened);
    EXPECT_EQ(ViewController::GetFocusedView(), ordered);
}

TEST_F(ViewControllerTest, CallbacksRunOnceAndTheCloseEventEveryTime) {
    auto* a = MakeView("a");
    int opens = 0, closes = 0, closeEvents = 0, willOpens = 0;
    // Unlike the three callbacks below, which are dropped once they have run, a subscription
    // stays. Two rounds of open and close therefore give counts of 1, 1, 1 and 2. A caller reusing
    // a view has to set its callbacks again each time.
    auto sub = a->onCloseEvent.Subscribe([&] { ++closeEvents; });
    a->onOpen = [&] { ++opens; };
    a->onWillOpen = [&] { ++willOpens; };
    a->onClose = [&] { ++closes; };
    a->OpenImmediate();
    a->Close();
    a->OpenImmediate();
    a->Close();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(willOpens, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closeEvents, 2);
}

TEST_F(ViewControllerTest, AnimatedOpenLocksInputUntilItSettles) {
    auto* modal = MakeView("modal", 0, TweenType::Modal);
    auto* popup = MakeView("popup", 0, TweenType::Popup);
    bool settled = false;
    modal->onDidOpen = [&] { settled = true; };
    modal->OpenImmediate();
    EXPECT_FALSE(engine::EventSystem::Get().inputEnabled());
    // Ten frames are about 0.17 s, still inside the animation.
    driver.Frames(10);
    EXPECT_FALSE(settled);
    EXPECT_LT(modal->transform().localScale().x, 1.1f);

    // Opened again mid-way, it starts from its full scale, not from what it reached.
    modal->Close();
    // If this opening took the half-way scale as its target, the view would settle at that size
    // instead of 1.
    modal->OpenImmediate();
    driver.Wait(0.6);
    EXPECT_TRUE(settled);
    EXPECT_TRUE(modal->isDidOpen());
    EXPECT_FLOAT_EQ(modal->transform().localScale().x, 1.f);
    // The first opening was cut short while it held the input lock, so this also shows that its
    // lock was not left behind.
    EXPECT_TRUE(engine::EventSystem::Get().inputEnabled());

    // Read before opening, because the animation moves the view away from its place.
    engine::Vec3 home = popup->transform().localPosition();
    popup->OpenImmediate();
    driver.Frames(2);
    EXPECT_LT(popup->transform().localPosition().y, home.y - 100) << "it rises from below";
    driver.Wait(0.6);
    EXPECT_NEAR(popup->transform().localPosition().y, home.y, 0.01f);
    // The rise may tilt the popup, but no tilt may remain once it has settled.
    EXPECT_NEAR(popup->transform().localEulerAngles().z, 0, 0.01f);
    EXPECT_TRUE(engine::EventSystem::Get().inputEnabled());
}

TEST_F(ViewControllerTest, TransparentBackdropStillBlocksAndClosesOnAClick) {
    auto* a = MakeView("a");
    a->transparencyDim = true;
    a->dimClickClose = true;
    a->OpenImmediate();
    // Alpha 0 hides the backdrop without removing it: it still counts as a touch restriction and
    // still takes the tap below.
    EXPECT_FLOAT_EQ(a->dim()->GetComponent<engine::Image>()->color().a, 0.f);
    EXPECT_EQ(UIIemTouchRestriction::ActiveCount(), 1);
    driver.Frames(1);
    // A screen point away from the panel, so the backdrop is what gets hit.
    driver.Tap(engine::Vec2{40, 40});
    EXPECT_FALSE(a->isOpen());
    EXPECT_EQ(UIIemTouchRestriction::ActiveCount(), 0);
    // A tap on the panel itself does not reach the backdrop.
    a->OpenImmediate();
    driver.Frames(1);
    EXPECT_TRUE(driver.Tap("UIViews/a/Panel"));
    EXPECT_TRUE(a->isOpen());
}

TEST_F(ViewControllerTest, BackdropTellsTheBoardWhenItemsMayBeTouched) {
    std::vector<bool> told;
    auto sub =
        UIIemTouchRestriction::OnBoardItemInput().Subscribe([&](bool on) { told.push_back(on); });
    auto* a = MakeView("a");
    auto* b = MakeView("b");
    a->OpenImmediate();
    b->OpenImmediate();
    b->Close();
    a->Close();
    // Four steps give three messages: each opening sends false, closing b sends nothing because a
    // is still open, and closing a sends true.
    EXPECT_EQ(told, (std::vector<bool>{false, false, true}))
        << "input comes back only once no screen is left open";
}

TEST_F(ViewControllerTest, AllForceCloseEmptiesQueueAndKeepsViewsThatRefuse) {
    auto* a = MakeView("a");
    auto* queued = MakeView("queued");
    // Built by hand because the test needs its own subclass. It is hidden afterwards, to be shown
    // by its opening.
    auto* stubbornRoot = UIFactory::Fill("stubborn", &views->transform());
    auto* stubborn = stubbornRoot->AddComponent<StubbornView>();
    stubbornRoot->SetActive(false);
    bool queuedClosed = false;
    queued->onClose = [&] { queuedClosed = true; };

    stubborn->OpenImmediate();
    a->OpenImmediate();
    queued->Open();
    // Called on a, but it acts on every open and queued view.
    a->AllForceClose();
    EXPECT_TRUE(queuedClosed) << "a queued view gets its close callbacks without opening";
    EXPECT_FALSE(queued->isOpen());
    EXPECT_FALSE(a->isOpen());
    EXPECT_TRUE(ViewController::ViewOpenQueue().empty());
    EXPECT_TRUE(stubborn->isOpen());
    EXPECT_TRUE(ViewController::IsOpenedView()) << "the view that stayed covers the board";
    EXPECT_EQ(ViewController::GetFocusedView(), stubborn);

    // Cleared before the close, since CheckBeforeClose would otherwise set preventClose again.
    stubborn->refuse = false;
    stubborn->ForceClose();
    EXPECT_FALSE(ViewController::IsOpenedView());
}

TEST_F(ViewControllerTest, IgnoreSortKeepsItsOwnOrderAndStaysOffTheLists) {
    auto* overlay = MakeView("overlay", 0, TweenType::None, false);
    // The view then keeps the 42 set below. Sorted as usual, the first view to open would get 310.
    overlay->ignoreSort = true;
    overlay->ThisCanvas().SetOverrideSorting(true);
    overlay->ThisCanvas().SetSortingOrder(42);
    overlay->OpenImmediate();
    EXPECT_EQ(SortOf(overlay), 42);
    EXPECT_FALSE(ViewController::IsOpenedView());
    EXPECT_EQ(ViewController::GetFocusedView(), nullptr);
}

TEST_F(ViewControllerTest, CloneOpensLikeAnyViewAndIsDestroyedByItsClose) {
    auto* popup = views->messagePopup.get();
    auto* copy = popup->Clone<UIMessagePopup>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Cloned());
    EXPECT_FALSE(popup->Cloned());
    // The raw pointer dangles once the copy is destroyed; the reference can still be asked whether
    // its object is alive.
    engine::Ref<UIMessagePopup> ref(copy);
    copy->OpenImmediate();
    copy->Close();
    driver.Frames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(popup->isOpen());
    // Copying relies on a builder for the view. Without one Clone returns null, so callers have to
    // check the result.
    EXPECT_EQ(MakeView("plain")->Clone<ViewController>(), nullptr) << "no builder, no copy";
}

} // namespace
