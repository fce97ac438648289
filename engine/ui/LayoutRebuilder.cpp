/*
 * Finds which subtree a change affects, queues it in CanvasUpdateRegistry, and carries out the
 * recursive passes of a rebuild. Calculate has ILayoutElement components work out their sizes, and
 * Control has ILayoutController components apply them. Both skip inactive objects and descend only
 * through children that have a rect transform.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

namespace {
// Unlike HasEnabledController, this accepts only controllers that are layout groups, since only
// those make a parent's layout depend on its children when marking.
bool HasEnabledGroup(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (auto* lc = dynamic_cast<const ILayoutController*>(c.get());
            lc && lc->isLayoutGroup() && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

bool HasEnabledController(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (dynamic_cast<const ILayoutController*>(c.get()) && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// Children first, so a parent sees its children's sizes.
void Calculate(RectTransform& rect, bool horizontal) {
    GameObject& go = rect.gameObject();
    if (!go.activeInHierarchy()) {
        return;
    }
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        // A child without a rect transform cuts off everything below it, even descendants that
        // have one.
        if (auto* child = t.GetChild(i)->rectTransform()) {
            Calculate(*child, horizontal);
        }
    }
    for (const auto& c : go.components()) {
        // The object is already known to be active, so the component's own enabled flag is enough
        // here.
        if (!c->enabled() || c->destroyPending()) {
            continue;
        }
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
            if (horizontal) {
                e->CalculateLayoutInputHorizontal();
            } else {
                e->CalculateLayoutInputVertical();
            }
        }
    }
}

// Parents first, self controllers before groups on one object.
void Control(RectTransform& rect, bool horizontal) {
    GameObject& go = rect.gameObject();
    if (!go.activeInHierarchy()) {
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : go.components()) {
            if (!c->enabled() || c->destroyPending()) {
                continue;
            }
            auto* lc = dynamic_cast<ILayoutController*>(c.get());
            // Pass 0 takes the controllers that size their own object and pass 1 the rest, so a
            // group arranges its children within the size its object has just been given.
            if (!lc || lc->controlsSelf() != (pass == 0)) {
                continue;
            }
            if (horizontal) {
                lc->SetLayoutHorizontal();
            } else {
                lc->SetLayoutVertical();
            }
        }
    }
    Transform& t = go.transform();
    // Descending last lets each child work from the size its parent has just assigned.
    for (int i = 0; i < t.childCount(); ++i) {
        if (auto* child = t.GetChild(i)->rectTransform()) {
            Control(*child, horizontal);
        }
    }
}
} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    // An object that just went inactive still tells the group above it; an inactive root
    // has nothing to lay out.
    if (!rect.gameObject().activeInHierarchy() && !rect.transform().parent()) {
        return;
    }
    RectTransform* root = &rect;
    // The climb stops at the first parent without an enabled group. If A and B are groups and C
    // sits in B inside A, marking C queues A; if B has no group, the climb ends there and A is not
    // reached.
    for (Transform* p = rect.transform().parent(); p && p->rectTransform(); p = p->parent()) {
        if (!HasEnabledGroup(p->gameObject())) {
            break;
        }
        root = p->rectTransform();
    }
    // With no group above and no controller of its own, the rect has no layout to run, so nothing
    // is queued.
    if (root == &rect && !HasEnabledController(rect.gameObject())) {
        return;
    }
    CanvasUpdateRegistry::Get().MarkLayoutRoot(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Rebuild(rect);
}

void LayoutRebuilder::Rebuild(RectTransform& rect) {
    Calculate(rect, true);
    Control(rect, true);
    // Heights are calculated only after widths have been applied, so an element whose height
    // depends on its width, such as wrapped text, measures against the final width.
    Calculate(rect, false);
    Control(rect, false);
}

} // namespace engine
