/*
 * Opens and closes views over state that one run shares: the back stack, the ordered popups and
 * the waiting queue. Open queues a view and starts RunQueue, which waits for the newest ordered
 * popup to close and then calls OpenImmediate; calling that directly skips the wait. An open
 * passes through the lists, the sort order, the backdrop and the hooks to the animation, and
 * finishes in DidOpen. Close takes the view off the lists and raises the event the queue runner
 * waits for. MakeRunState has to come before the first open.
 */
#include "game/ui/ViewController.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/GameRun.h"
#include "game/ui/ModalAction.h"
#include "game/ui/PopupAction.h"
#include "game/ui/UIIemTouchRestriction.h"

namespace game {

using engine::Ref;

// The lists every view shares, the game's hooks and the queue runner's mark. They are one of
// the run's instances, so every run and every test starts with none.
struct ViewController::Shared {

    // The generation counts installed handlers, so that an old subscription can tell that its
    // handler has been replaced.
    struct LockSlot {
        InputLockHandler handler;
        uint64_t generation = 0;
    };

    std::vector<Ref<ViewController>> stack; // top last
    // Open views with order 0, newest last; the queue waits for the last one.
    std::vector<Ref<ViewController>> ordered;
    std::deque<Ref<ViewController>> queue;
    // Held by shared pointer so that a runner or a subscription can keep a weak hold on it and
    // notice when the run's state is gone.
    std::shared_ptr<bool> processing = std::make_shared<bool>(false);
    std::shared_ptr<LockSlot> lock = std::make_shared<LockSlot>();
    engine::Event<> weakVibe{"ViewController.weakVibe"};
    engine::Event<const std::string&, float> effect{"ViewController.effect"};
    engine::Event<> closed{"ViewController.closed"};

    // Views destroyed meanwhile drop out of every list.
    void Prune() {
        auto dead = [](const Ref<ViewController>& v) { return !v; };
        std::erase_if(stack, dead);
        std::erase_if(ordered, dead);
        std::erase_if(queue, dead);
    }
};

namespace {

bool Contains(const std::vector<Ref<ViewController>>& list, const ViewController* v) {
    return std::any_of(list.begin(), list.end(), [v](const auto& r) { return r.get() == v; });
}

void Remove(std::vector<Ref<ViewController>>& list, const ViewController* v) {
    std::erase_if(list, [v](const auto& r) { return r.get() == v; });
}

// Runs a one-shot callback and clears it first, so that a callback may set it anew.
void RunOnce(std::function<void()>& callback, const char* what) {
    if (!callback) {
        return;
    }
    auto run = std::exchange(callback, {});
    engine::Engine::Guard(what, run);
}

// Copies the list as plain pointers in the same order, leaving out destroyed views, so a caller
// can walk the copy while closes change the list itself.
std::vector<ViewController*> Snapshot(const auto& list) {
    std::vector<ViewController*> out;
    for (const auto& v : list) {
        if (v) {
            out.push_back(v.get());
        }
    }
    return out;
}

// Clears the runner's mark however the runner ends: done, failed or destroyed with the engine.
struct ProcessingMark {
    // Weak, because the runner may be destroyed after the shared state; the mark is then simply
    // left alone.
    std::weak_ptr<bool> flag;
    ~ProcessingMark() {
        if (auto f = flag.lock()) {
            *f = false;
        }
    }
};

} // namespace

void ViewController::MakeRunState(GameRun& run) {
    run.Make<Shared>();
}

ViewController::Shared& ViewController::shared() {
    return GameRun::Current().Get<Shared>();
}

// Opening

void ViewController::Open() {
    auto& s = shared();
    s.Prune();
    // A repeated request is dropped while the view heads the queue, which includes the time its
    // own open callbacks run.
    if (!s.queue.empty() && s.queue.front() == this) {
        return;
    }
    s.queue.emplace_back(this);
    // The queue's runner belongs to no one view: one runs at a time (the processing mark), it
    // ends once the queue is empty, and with the engine at the latest.
    RunQueue().Forget();
    s.weakVibe.Raise();
}

engine::Task<> ViewController::RunQueue() {
    auto& s = shared();
    // The runner already at work reads the queue afresh on each pass and will reach the new entry,
    // so a second runner ends here.
    if (*s.processing) {
        co_return;
    }
    *s.processing = true;
    ProcessingMark mark{s.processing};
    while (true) {
        s.Prune();
        if (s.queue.empty()) {
            break;
        }
        Ref<ViewController> head = s.queue.front();
        if (!s.ordered.empty()) {
            // Only the newest ordered popup is waited for. The wait hangs on the close event,
            // which callers never replace, so reassigning onClose cannot strand the queue.
            Ref<ViewController> front = s.ordered.back();
            auto closed = std::make_shared<bool>(false);
            engine::Subscription sub = front->onCloseEvent.Subscribe([closed] { *closed = true; });
            // A popup destroyed without closing raises no event, so its reference turning null
            // ends the wait too.
            auto frontClosed =
                engine::Tasks::WaitUntil([closed, front] { return *closed || !front; });
            co_await frontClosed;
            s.Prune();
            // During the wait the queue may have been cleared, or its head destroyed or opened
            // directly. The loop then starts over with whatever is first now; otherwise the head
            // opens even if older ordered popups are still showing.
            if (s.queue.empty() || !(s.queue.front() == head)) {
                continue;
            }
        }
        head->OpenImmediate();
        // OpenImmediate has normally taken the head off already, so a match here is a second entry
        // of the same view right behind it: with B, A, A queued, opening A uses up both.
        if (!s.queue.empty() && s.queue.front() == head) {
            s.queue.pop_front();
        }
    }
}

// Opens the view at once, whatever else is open. The order of the steps matters: the backdrop
// needs the final sort order and sibling position, and Init must precede the first OnWillOpen.
void ViewController::OpenImmediate() {
    auto& s = shared();
    s.Prune();
    auto leaveQueue = [&] {
        if (!s.queue.empty() && s.queue.front() == this) {
            s.queue.pop_front();
        }
    };
    // Only views with order 0 that are sorted are found here. Others, when opened again while
    // open, go through the whole open once more.
    if (Contains(s.ordered, this)) {
        leaveQueue();
        return;
    }
    if (BackButtonEnable()) {
        // Removing first keeps a single entry per view and moves a reopened view to the top.
        Remove(s.stack, this);
        s.stack.emplace_back(this);
    }
    // A view reopened without a close may still show its backdrop, and showDim may have been
    // turned off since.
    DestroyDim();
    gameObject().SetActive(true);
    if (!ignoreSort) {
        // A fixed or negative order stays off this list, so such a view never holds up the queue.
        if (order == 0) {
            s.ordered.emplace_back(this);
        }
        SetSortOrder();
    }
    // Comes after SetSortOrder, because the backdrop takes its place and its order from the
    // view's.
    if (showDim) {
        CreateDim();
    }
    if (!isInit_) {
        // Our canvases have no hit-test component of their own to remove: a view that must
        // not catch the pointer lets it through its canvas group instead.
        if (removeGraphicRaycast) {
            gameObject().GetOrAddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
        }
        Init();
        // Set only after Init returns, so an Init that throws is tried again at the next open.
        isInit_ = true;
    }

    OnWillOpen();
    s.effect.Raise("spawn", 0.5f);
    RunOnce(onWillOpen, "onWillOpen");

    if (!scrollView_) {
        scrollView_ = gameObject().GetComponentInChildren<engine::ScrollRect>(true);
    }
    // Scrolling stays off while the view animates; DidOpen turns it back on.
    if (scrollView_) {
        scrollView_->SetEnabled(false);
    }
    // A tween left from an earlier open would otherwise move the same transform as the new one.
    engine::Tweens::Kill(&transform(), true);

    std::shared_ptr<ITweenAction> action;
    if (tweenType == TweenType::Modal) {
        action = std::make_shared<ModalAction>();
    } else if (tweenType == TweenType::Popup) {
        action = std::make_shared<PopupAction>();
    }
    if (action) {
        Ref<ViewController> self(this);
        action->TweenSet(gameObject());
        // The callback shares ownership of the action, which keeps it alive after this function
        // returns.
        action->PlayTween([self, action] {
            if (!self) {
                return;
            }
            if (!self->ignoreInputLock) {
                InputRelease();
            }
            self->DidOpen();
        });
        if (!ignoreInputLock) {
            InputLock();
        }
    } else {
        DidOpen();
    }

    // Runs as soon as the animation has started, not when it ends. With TweenType::None, DidOpen
    // has already run, so onDidOpen comes before onOpen there.
    RunOnce(onOpen, "onOpen");
    leaveQueue();
}

// Puts the view in front of its siblings and gives its canvas an order. A positive order is used
// as it is; otherwise the view goes 10 above the highest open view, or above ORDER: alone it gets
// 310, and over views at 310 and 320 it gets 330.
void ViewController::SetSortOrder() {
    transform().SetAsLastSibling();
    auto& canvas = ThisCanvas();
    int sort = order;
    if (order <= 0) {
        sort = ORDER;
        auto& s = shared();
        for (const auto* list : {&s.stack, &s.ordered}) {
            for (const auto& v : *list) {
                // The view is already on the lists by now, so without skipping itself it would
                // climb by 10 at each reopening.
                if (!v || v.get() == this || v->IsTransitionView()) {
                    continue;
                }
                if (auto* other = v->GetComponent<engine::Canvas>()) {
                    sort = std::max(sort, other->sortingOrder());
                }
            }
        }
        sort += 10;
    }
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(sort);
}

void ViewController::CreateDim() {
    // One backdrop per view, shown for each open and hidden by each close: destroying and
    // making it anew would leave a pending destruction behind a quit that follows a close.
    if (!dim_) {
        auto* dim = engine::GameObject::CreateUI("Dim", transform().parent());
        dim->AddComponent<UIIemTouchRestriction>();
        dim->AddComponent<engine::Image>();
        auto& rt = *dim->transform().rectTransform();
        rt.SetAnchors({0, 0}, {1, 1});
        rt.Stretch();
        // Drawn once, at the size of the views' root: the whole screen.
        dim->transform().SetLocalScale({1, 1, 1});
        auto* button = dim->AddComponent<engine::Button>();
        button->SetTransition(engine::Selectable::Transition::None);
        Ref<ViewController> self(this);
        // The flag is read again at the click, so turning dimClickClose off while the view is open
        // also stops the backdrop from closing it.
        dimClick_ = button->onClick.Subscribe([self] {
            if (self && self->dimClickClose) {
                self->Close();
            }
        });
        dim_ = dim;
    }
    auto* dim = dim_.get();
    dim->GetComponent<engine::Image>()->SetColor(
        engine::Color(0, 0, 0, transparencyDim ? 0.f : 0.8f));
    dim->GetComponent<engine::Button>()->SetEnabled(dimClickClose);
    int index = transform().GetSiblingIndex();
    // Taking the backdrop out from below the view moves the view down by one. With the backdrop at
    // 2 and the view at 5, index 4 puts it right behind the view; with the backdrop at 7, index 5
    // does.
    if (dim->transform().GetSiblingIndex() < index) {
        --index;
    }
    dim->transform().SetSiblingIndex(index);
    auto* canvas = dim->GetComponent<engine::Canvas>();
    if (!ignoreSort) {
        if (!canvas) {
            canvas = dim->AddComponent<engine::Canvas>();
        }
        canvas->SetSortingLayerName(ThisCanvas().sortingLayerName());
        canvas->SetOverrideSorting(true);
        // Dynamic orders are 10 apart, so the backdrop of a view at 320 lies at 319, still above a
        // view at 310.
        canvas->SetSortingOrder(ThisCanvas().sortingOrder() - 1);
    }
    dim->SetActive(true);
}

void ViewController::DestroyDim() {
    if (auto* dim = dim_.get()) {
        dim->SetActive(false);
    }
}

// Ends the open, either from the animation's callback or directly when there is none. isDidOpen()
// still reads false inside OnDidOpen.
void ViewController::DidOpen() {
    if (scrollView_) {
        scrollView_->SetEnabled(true);
    }
    OnDidOpen();
    isDidOpen_ = true;
    // An animated view reports onDidOpen only at the end of the frame. If OnDidOpen has hidden the
    // view again, there is no such wait and the callback runs now.
    if (tweenType != TweenType::None && gameObject().activeInHierarchy()) {
        SettleAfterFrame().BindTo(*this);
        return;
    }
    RunOnce(onDidOpen, "onDidOpen");
    if (!ignoreInputLock) {
        InputRelease();
    }
}

engine::Task<> ViewController::SettleAfterFrame() {
    co_await engine::Tasks::EndOfFrame();
    RunOnce(onDidOpen, "onDidOpen");
    if (!ignoreInputLock) {
        InputRelease();
    }
}

// Closing

void ViewController::Close() {
    // The check runs first because it may set preventClose. A refused close changes nothing else:
    // the view keeps its list entries, its backdrop and its callbacks.
    CheckBeforeClose();
    if (preventClose) {
        return;
    }
    auto& s = shared();
    if (BackButtonEnable()) {
        Remove(s.stack, this);
    }
    if (!ignoreSort && order == 0) {
        Remove(s.ordered, this);
    }
    DestroyDim();
    s.weakVibe.Raise();
    s.effect.Raise("spawn", 0.5f);
    // Hidden before the hook and the events, so that they already see isOpen() as false.
    gameObject().SetActive(false);
    OnClose();
    // RunQueue waits for this event on the front popup, so a close that goes through has to raise
    // it.
    onCloseEvent.Raise();
    s.closed.Raise();
    RunOnce(onClose, "onClose");
    isDidOpen_ = false;
    // A copy is destroyed last, after its hook, events and callback have had the use of it.
    if (cloned_) {
        engine::GameObject::Destroy(&gameObject());
    }
}

// Clears an earlier refusal only. CheckBeforeClose still runs and may set preventClose again, so
// the view can stay open.
void ViewController::ForceClose() {
    preventClose = false;
    Close();
}

void ViewController::AllForceClose() {
    try {
        auto& s = shared();
        s.Prune();
        if (!s.queue.empty()) {
            auto queued = Snapshot(s.queue);
            // Emptied before the closes, so that a view opened from a close callback stays queued.
            s.queue.clear();
            for (auto* v : queued) {
                // These views may never have shown. Close does not ask, so their OnClose and
                // onClose run all the same.
                v->Close();
            }
        }
        // A view that refuses to close stays open, so it stays on its list too: otherwise the
        // board would take touches through it.
        auto closeAll = [](std::vector<Ref<ViewController>>& list, bool topDown) {
            // Close removes entries from the very list being closed, so the loop walks a copy.
            auto views = Snapshot(list);
            list.clear();
            if (topDown) {
                std::reverse(views.begin(), views.end());
            }
            std::vector<Ref<ViewController>> refused;
            for (auto* v : views) {
                // A copy made by Clone is destroyed by its close; the reference shows whether the
                // view still exists before it is asked for its state.
                Ref<ViewController> keep(v);
                v->Close();
                if (keep && keep->gameObject().activeSelf()) {
                    refused.push_back(keep);
                }
            }
            if (topDown) {
                // Restores bottom-to-top order: with A, B, C on the stack and C and A refusing,
                // the views are collected as C, A and go back as A, C.
                std::reverse(refused.begin(), refused.end());
            }
            // Put in at the front, so views opened by callbacks during the closes stay above the
            // ones that refused.
            list.insert(list.begin(), refused.begin(), refused.end());
        };
        // Close also takes a view off the ordered list, so views closed in this pass are not
        // closed again in the next. One that refused is asked a second time if it is ordered as
        // well.
        if (!s.stack.empty()) {
            closeAll(s.stack, true);
        }
        if (!s.ordered.empty()) {
            closeAll(s.ordered, false);
        }
    } catch (const std::exception& e) {
        engine::Log::Error("ViewController", "View Controller AllForceClose is Failed :: {}",
                           e.what());
    }
}

void ViewController::EscapeBack() {
    if (!preventBackbutton) {
        OnEscapeBack();
    }
}

// State and copies

engine::Canvas& ViewController::ThisCanvas() {
    return *gameObject().GetOrAddComponent<engine::Canvas>();
}

// Makes a hidden copy through the builder. Only the scale and the rectangle are carried over from
// this view, so settings changed after building are not in the copy.
ViewController* ViewController::CloneView() {
    if (!cloneBuilder_) {
        return nullptr;
    }
    ViewController* copy = cloneBuilder_(transform().parent());
    if (!copy) {
        return nullptr;
    }
    copy->cloned_ = true;
    // Lets the copy be cloned in its turn.
    copy->cloneBuilder_ = cloneBuilder_;
    copy->transform().SetLocalScale(transform().localScale());
    auto* src = transform().rectTransform();
    auto* dst = copy->transform().rectTransform();
    if (src && dst) {
        engine::Vec2 size = src->size();
        engine::Vec2 pivotShift = src->pivot() - dst->pivot();
        engine::Vec3 anchored3{src->anchoredPosition().x, src->anchoredPosition().y,
                               transform().localPosition().z};
        dst->SetAnchoredPosition(anchored3.xy());
        engine::Vec2 newMin{0, 0};
        engine::Vec2 newMax{1, 1};
        engine::Vec2 srcMin = src->offsetMin();
        engine::Vec2 srcMax = src->offsetMax();
        dst->SetAnchors(newMin, newMax);
        // With the anchors at 0 and 1 the size terms are zero, so the copy takes the source's
        // offsets shifted by the difference in pivots; equal pivots leave them unchanged.
        dst->SetOffsetMin({size.x * newMin.x + srcMin.x - pivotShift.x,
                           size.y * newMin.y + srcMin.y - pivotShift.y});
        dst->SetOffsetMax({size.x * (1 - newMax.x) + srcMax.x + pivotShift.x,
                           size.y * (1 - newMax.y) + srcMax.y + pivotShift.y});
    }
    copy->gameObject().SetActive(false);
    return copy;
}

// Drops the callbacks with whatever they captured. The shared lists are not touched here: their
// references turn null and Prune removes them later.
void ViewController::OnDestroy() {
    onOpen = {};
    onClose = {};
    onDidOpen = {};
    onWillOpen = {};
    onCloseEvent.Clear();
    // The backdrop is a sibling that goes with the rest of the scene; scheduling its destruction
    // from here could outlive it when the whole scene is torn down.
    dimClick_.Reset();
    dim_.reset();
}

// What every view shares

bool ViewController::IsOpenedView() {
    // Looks the state up without requiring it, so the question can be asked when the run has none.
    // Views still waiting in the queue do not count as open.
    auto* found = GameRun::FindCurrent<Shared>();
    if (!found) {
        return false;
    }
    auto& s = *found;
    s.Prune();
    return !s.stack.empty() || !s.ordered.empty();
}

ViewController* ViewController::GetFocusedView() {
    auto& s = shared();
    s.Prune();
    // The stack holds only views the back key may close, so an open view that prevents it is never
    // the focused one.
    return s.stack.empty() ? nullptr : s.stack.back().get();
}

std::vector<ViewController*> ViewController::ActiveViewStack() {
    return Snapshot(shared().stack);
}

std::vector<ViewController*> ViewController::OrderViewList() {
    return Snapshot(shared().ordered);
}

std::vector<ViewController*> ViewController::ViewOpenQueue() {
    return Snapshot(shared().queue);
}

bool ViewController::isProcessingQueue() {
    return *shared().processing;
}

engine::Subscription ViewController::SetInputLockHandler(InputLockHandler handler) {
    auto slot = shared().lock;
    slot->handler = std::move(handler);
    uint64_t generation = ++slot->generation;
    std::weak_ptr<Shared::LockSlot> weak = slot;
    return engine::Subscription([weak, generation] {
        // Dropping a subscription clears only its own handler. If A is installed as generation 1
        // and B as 2, letting go of A afterwards leaves B in place.
        if (auto s = weak.lock(); s && s->generation == generation) {
            s->handler = {};
        }
    });
}

bool ViewController::HasInputLockHandler() {
    return static_cast<bool>(shared().lock->handler);
}

// Without an installed handler this does nothing, and the view animates with the input unlocked.
void ViewController::InputLock() {
    if (auto& handler = shared().lock->handler) {
        handler(true);
    }
}

void ViewController::InputRelease() {
    if (auto& handler = shared().lock->handler) {
        handler(false);
    }
}

engine::Event<>& ViewController::OnAnyClosed() {
    return shared().closed;
}

engine::Event<>& ViewController::OnWeakVibe() {
    return shared().weakVibe;
}

engine::Event<const std::string&, float>& ViewController::OnPlayEffect() {
    return shared().effect;
}

} // namespace game
