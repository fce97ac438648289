#pragma once
// The base of every screen and popup. A view is built once, hidden until opened and hidden
// again when closed. Opening goes through one queue (a queued popup waits for the popup in
// front to close), views the back key may close are stacked, dynamically sorted views sort
// above every other open view (310, 320, ...), a dim backdrop may sit right behind a view, and
// the open plays one of two animations while the UI input is locked.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Canvas.h"

namespace engine {
class ScrollRect;
}

namespace game {

class GameRun;

class ViewController : public engine::Component {
public:
    // Makes what every view shares as one of the run's instances; the run's wiring calls it.
    static void MakeRunState(GameRun& run);

    // The open animation.
    enum class TweenType { Popup = 0, Modal = 1, None = 2 };
    // The floor of every dynamically computed sort order.
    static constexpr int ORDER = 300;

    // One-shot callbacks, cleared once run, and the event raised by every close
    std::function<void()> onOpen;     // at the end of every open
    std::function<void()> onClose;    // at the end of every close
    std::function<void()> onDidOpen;  // once the open has settled
    std::function<void()> onWillOpen; // just before the open animation
    engine::Event<> onCloseEvent{"ViewController.onCloseEvent"};

    // Settings, chosen by each view's builder
    TweenType tweenType = TweenType::Popup;
    // Above 0: a fixed sort order; 0: sorted and kept in the ordered list; below 0: sorted only.
    int order = 0;
    bool showDim = false;
    bool transparencyDim = false;
    bool dimClickClose = false;
    bool ignoreSort = false;
    bool ignoreInputLock = false;
    bool preventBackbutton = false;
    bool removeGraphicRaycast = false;
    // The view's entry in the automatic popup sequence, as laid out; subclasses may decide.
    int popupTypeSetting = 0;
    virtual int popupType() const { return popupTypeSetting; }

    // Opening and closing
    void Open();
    void OpenImmediate();
    void Close();
    void ForceClose();
    // Closes every queued, stacked and ordered view (a transition starts from a clear screen).
    void AllForceClose();
    // The view's own answer to the back key, unless it prevents the back key.
    void EscapeBack();

    // State
    bool preventClose = false;
    bool isInit() const { return isInit_; }
    bool isDidOpen() const { return isDidOpen_; }
    bool Cloned() const { return cloned_; }
    bool BackButtonEnable() const { return !preventBackbutton && !ignoreSort; }
    bool isOpen() const { return gameObject().activeSelf(); }
    // The view's own canvas, added when missing.
    engine::Canvas& ThisCanvas();
    // The backdrop of the current open, or nullptr.
    engine::GameObject* dim() const { return dim_ && dim_->activeSelf() ? dim_.get() : nullptr; }
    // The transition covers everything and takes no part in the others' sort orders.
    virtual bool IsTransitionView() const { return false; }

    // A copy of this view under the same parent, from the builder that made it; closing the
    // copy destroys it. nullptr when the view has no builder or the copy is not a T.
    template <class T>
    T* Clone() {
        return dynamic_cast<T*>(CloneView());
    }
    using CloneBuilder = std::function<ViewController*(engine::Transform* parent)>;
    void SetCloneBuilder(CloneBuilder builder) { cloneBuilder_ = std::move(builder); }

    // What every view shares
    static bool IsOpenedView();
    static ViewController* GetFocusedView();
    // Front last: the back stack, the ordered list and the queue.
    static std::vector<ViewController*> ActiveViewStack();
    static std::vector<ViewController*> OrderViewList();
    static std::vector<ViewController*> ViewOpenQueue();
    static bool isProcessingQueue();

    // What the game hands in: the input lock while a view animates (installed by the game
    // scene's root, so views opened before it exists lock nothing), and the feedback of opens
    // and closes for the sound service.
    using InputLockHandler = std::function<void(bool locked)>;
    [[nodiscard]] static engine::Subscription SetInputLockHandler(InputLockHandler handler);
    static bool HasInputLockHandler();
    static void InputLock();
    static void InputRelease();
    static engine::Event<>& OnWeakVibe();
    // Raised after any view has closed.
    static engine::Event<>& OnAnyClosed();
    static engine::Event<const std::string&, float>& OnPlayEffect();

protected:
    // What screens add: the first open, each open, the settled open, each close, the back key
    // and the check that may keep a view open.
    virtual void Init() {}
    virtual void OnWillOpen() {}
    virtual void OnDidOpen() {}
    virtual void OnClose() {}
    virtual void OnEscapeBack() { Close(); }
    virtual void CheckBeforeClose() {}

    void OnDestroy() override;

private:
    struct Shared;
    static Shared& shared();
    static engine::Task<> RunQueue();

    void SetSortOrder();
    void CreateDim();
    void DestroyDim();
    void DidOpen();
    engine::Task<> SettleAfterFrame();
    ViewController* CloneView();

    bool isInit_ = false;
    bool isDidOpen_ = false;
    bool cloned_ = false;
    engine::Ref<engine::GameObject> dim_;
    engine::Subscription dimClick_;
    engine::Ref<engine::ScrollRect> scrollView_;
    CloneBuilder cloneBuilder_;
};

} // namespace game
