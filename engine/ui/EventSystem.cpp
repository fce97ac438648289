/*
 * Turns the mouse position and button of a frame into calls on UI handlers. Process finds the
 * object under the pointer, then handles press, hover, drag and release in that order, so a press
 * and release within one frame still make a click. The targets chosen at the press stay in press_
 * and drag_ until the release, a drag that takes over, or Cancel. Handlers share one data_, into
 * which Refresh copies those targets before the calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) {
    // After Input has taken the frame's events (its hook runs at -1000).
    hook_ = engine.AddHook(
        Engine::Phase::EarlyUpdate, [this] { Process(); }, -500);
}

EventSystem::~EventSystem() = default;

void EventSystem::SetInputEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    if (!enabled) {
        Cancel();
    }
    enabled_ = enabled;
    // A press that was held while input was off does not count once it comes back.
    held_ = false;
    // The switch changes which canvases Raycast considers, so the stored hit may be wrong even for
    // a still pointer.
    raycastValid_ = false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (go == selected_.get()) {
        return;
    }
    GameObject* old = selected_.get();
    // Stored before either handler runs: both see the new selection, and a handler that selects
    // the same object again returns at once.
    selected_ = go;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

GameObject* EventSystem::Raycast(Vec2 p) {
    auto& registry = CanvasUpdateRegistry::Get();
    for (Canvas* canvas : registry.CanvasesFrontToBack()) {
        if (!canvas->isActiveAndEnabled() ||
            (!enabled_ && !canvas->rootCanvas().aboveInputSwitch())) {
            continue;
        }
        Graphic* hit = nullptr;
        // Visits every target of the canvas, because a later one replaces an earlier hit; canvases
        // further back are tried only when this one has none.
        canvas->ForEachRaycastTarget([&](Graphic& g, const GraphicContext& ctx) {
            if (ctx.blocksRaycasts && (!ctx.clipped || ctx.clip.Contains(p)) && g.Raycast(p)) {
                hit = &g; // the last drawn wins
            }
        });
        if (hit) {
            return &hit->gameObject();
        }
    }
    return nullptr;
}

// The pointers in data_ are copies of the Refs, so this has to run after a Ref changes and before
// handlers read data_.
void EventSystem::Refresh() {
    data_.pointerPress = press_.get();
    data_.rawPointerPress = rawPress_.get();
    data_.pointerDrag = drag_.get();
    data_.pointerEnter = enter_.get();
}

void EventSystem::Process() {
    Input& input = Input::Get();
    Vec2 pos = input.mousePosition();
    data_.position = pos;
    data_.delta = pos - lastPosition_;
    data_.used = false;
    bool pressed = input.GetMouseButtonDown();
    bool released = input.GetMouseButtonUp();
    // What is under a pointer that has not moved changes only with the hierarchy; a press
    // or a release always looks again.
    uint64_t version = GameObject::hierarchyVersion();
    if (pressed || released || !raycastValid_ || pos != raycastAt_ || version != raycastVersion_) {
        lastHit_ = Raycast(pos);
        raycastAt_ = pos;
        raycastVersion_ = version;
        raycastValid_ = true;
    }
    GameObject* hit = lastHit_.get();
    data_.pointerCurrentRaycast = hit;
    overUI_ = hit != nullptr;
    if (pressed) {
        ProcessPress(hit);
        held_ = true;
    }
    HandleEnterExit(hit);
    // The button is no longer down on the release frame, so released is tested too; otherwise the
    // last movement of a drag would be lost.
    if (held_ && (input.GetMouseButton() || released)) {
        ProcessDrag();
    }
    if (released && held_) {
        ProcessRelease(hit);
        held_ = false;
    }
    lastPosition_ = pos;
    Refresh();
}

void EventSystem::ProcessPress(GameObject* hit) {
    data_.eligibleForClick = true;
    // ProcessDrag runs later in this same frame; a zero delta keeps the movement that led up to
    // the press from counting as a drag.
    data_.delta = {};
    data_.dragging = false;
    data_.useDragThreshold = true;
    data_.pressPosition = data_.position;
    // A press elsewhere ends the current selection; selectables select themselves on press.
    if (GetEventHandler<ISelectHandler>(hit) != selected_.get()) {
        // A press on a child of the selected object resolves to that object, so the selection
        // survives it.
        SetSelectedGameObject(nullptr);
    }
    Refresh();
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // With no press handler in the chain, the click handler becomes the pressed object, so
    // ProcessRelease can still match it.
    if (!pressed) {
        pressed = GetEventHandler<IPointerClickHandler>(hit);
    }
    press_ = pressed;
    rawPress_ = hit;
    drag_ = GetEventHandler<IDragHandler>(hit);
    Refresh();
    // Handlers get data_ by reference and may clear useDragThreshold here, which lets the drag
    // begin at the first movement.
    Execute<IInitializePotentialDragHandler>(
        drag_.get(),
        [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::ProcessDrag() {
    GameObject* drag = drag_.get();
    if (!drag) {
        return;
    }
    bool moving = data_.delta.SqrLength() > 0;
    if (!data_.dragging) {
        float threshold = static_cast<float>(dragThreshold_);
        if (!moving) {
            return;
        }
        // Compared as squares to avoid a root: with a threshold of 10, a move of (6, 7) gives 85
        // and waits, while (6, 8) gives 100 and begins the drag.
        if (data_.useDragThreshold &&
            (data_.position - data_.pressPosition).SqrLength() < threshold * threshold) {
            return;
        }
        Refresh();
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // The movement that begins the drag goes on to OnDrag below in the same frame.
        data_.dragging = true;
    }
    if (!moving) {
        return;
    }
    // A drag taken by another object (a list under a button) cancels the press.
    if (press_.get() != drag) {
        // On later frames of the drag press_ is already empty, and Execute ignores a null object.
        Refresh();
        Execute<IPointerUpHandler>(press_.get(),
                                   [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        press_.reset();
        rawPress_.reset();
    }
    Refresh();
    Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::ProcessRelease(GameObject* hit) {
    Refresh();
    GameObject* press = press_.get();
    Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(hit);
    // The release must be over the object that took the press. If that object was also dragged it
    // still gets the click, and no drop is sent.
    if (press && press == clickTarget && data_.eligibleForClick) {
        data_.clickCount++;
        Execute<IPointerClickHandler>(press,
                                      [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    } else if (drag_.get() && data_.dragging) {
        ExecuteHierarchy<IDropHandler>(hit, [this](IDropHandler& h) { h.OnDrop(data_); });
    }
    data_.eligibleForClick = false;
    // Cleared before the Refresh below, so OnEndDrag sees the dragged object but no pressed one.
    press_.reset();
    rawPress_.reset();
    if (GameObject* drag = drag_.get(); drag && data_.dragging) {
        Refresh();
        Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    drag_.reset();
}

// Ends a press or drag as a release would, but without a click or a drop, then sends exit to the
// hovered objects.
void EventSystem::Cancel() {
    Refresh();
    Execute<IPointerUpHandler>(press_.get(),
                               [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (GameObject* drag = drag_.get(); drag && data_.dragging) {
        Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.eligibleForClick = false;
    data_.dragging = false;
    press_.reset();
    rawPress_.reset();
    drag_.reset();
    HandleEnterExit(nullptr);
    overUI_ = false;
    Refresh();
}

void EventSystem::HandleEnterExit(GameObject* target) {
    // A null target also needs hovered_ to be empty: enter_ can read null while parents of the old
    // target are still listed and due an exit.
    if (target == enter_.get() && (target || hovered_.empty())) {
        return;
    }
    // The objects that keep the pointer: the new target and its parents.
    auto contains = [target](GameObject* go) {
        for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) {
            if (&t->gameObject() == go) {
                return true;
            }
        }
        return false;
    };
    Refresh();
    std::vector<Ref<GameObject>> still;
    for (const auto& ref : hovered_) {
        GameObject* go = ref.get();
        if (!go) {
            continue;
        }
        if (contains(go)) {
            still.push_back(ref);
        } else {
            Execute<IPointerExitHandler>(
                go, [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        }
    }
    // Enters run after the exits, from the target upwards. Moving from one button to its sibling
    // in a panel exits the first and enters the second; the panel is in both chains and gets
    // neither.
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = &t->gameObject();
        bool known =
            std::any_of(still.begin(), still.end(), [go](const auto& r) { return r.get() == go; });
        if (!known) {
            still.push_back(go);
            Execute<IPointerEnterHandler>(
                go, [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
        }
    }
    hovered_ = std::move(still);
    enter_ = target;
}

} // namespace engine
