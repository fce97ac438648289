/*
 * Registers a canvas for drawing and layout while it is enabled and draws itself, and flattens its
 * subtree into step lists that drawing and raycasting replay. Enabling, disabling, reparenting and
 * the override switch all lead to UpdateRegistration, with registered_ holding the last outcome.
 * CollectDraws goes through ForEachGraphic, which first has EnsureWalks call Flatten if the
 * hierarchy version moved. A canvas that draws with another takes its sorting from
 * drawingCanvas().
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Canvas::Canvas() = default;

Canvas::~Canvas() {
    // The engine or its modules can be gone by now, so each is looked up and tested; those still
    // there must drop their pointer to this canvas.
    if (registered_) {
        if (auto* e = Engine::TryCurrent()) {
            if (auto* r = e->FindModule<RenderModule>()) {
                r->Unregister(this);
            }
            if (auto* u = e->FindModule<CanvasUpdateRegistry>()) {
                u->RemoveCanvas(this);
            }
        }
    }
}

void Canvas::Awake() {
    // A root canvas covers the whole game view.
    if (auto* rt = transform().rectTransform(); rt && isRootCanvas()) {
        rt->Stretch();
    }
}

void Canvas::OnEnable() {
    UpdateRegistration();
}

void Canvas::OnDisable() {
    UpdateRegistration();
}

void Canvas::OnTransformParentChanged() {
    // A new parent can make a root canvas nested or the reverse, which changes drawsItself().
    UpdateRegistration();
}

void Canvas::UpdateRegistration() {
    bool want = isActiveAndEnabled() && drawsItself() && !destroyPending();
    if (want == registered_) {
        return;
    }
    registered_ = want;
    if (want) {
        // Canvases take input as soon as one exists.
        EventSystem::Get();
        RenderModule::Get().Register(this);
        CanvasUpdateRegistry::Get().AddCanvas(this);
    } else {
        RenderModule::Get().Unregister(this);
        CanvasUpdateRegistry::Get().RemoveCanvas(this);
    }
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        if (p->gameObject().GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

// Climbs from canvas to canvas until one draws itself. With A above B above C and no overrides, C
// gives A; if B overrides sorting, C gives B.
const Canvas& Canvas::drawingCanvas() const {
    const Canvas* c = this;
    while (!c->drawsItself()) {
        Transform* p = c->transform().parent();
        const Canvas* above = p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
        if (!above) {
            break;
        }
        c = above;
    }
    return *c;
}

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        if (auto* above = p->gameObject().GetComponent<Canvas>()) {
            c = above;
        }
    }
    return *c;
}

int Canvas::sortingOrder() const {
    return drawsItself() ? sortingOrder_ : drawingCanvas().sortingOrder_;
}

void Canvas::SetSortingOrder(int order) {
    // Kept even while a canvas above decides the order; sortingOrder() returns it once this one
    // draws itself.
    sortingOrder_ = order;
}

const std::string& Canvas::sortingLayerName() const {
    return drawsItself() ? sortingLayerName_ : drawingCanvas().sortingLayerName_;
}

void Canvas::SetSortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
}

int Canvas::sortingLayer() const {
    return SortingLayers::IndexOf(sortingLayerName());
}

void Canvas::SetOverrideSorting(bool on) {
    if (on == overrideSorting_) {
        return;
    }
    // Must change before UpdateRegistration, which reads it through drawsItself().
    overrideSorting_ = on;
    UpdateRegistration();
}

void Canvas::CollectDraws(DrawList& out) {
    ForEachGraphic([&out](Graphic& g, const GraphicContext& ctx) {
        // A mask that hides its graphic sets the node's own alpha to 0, so this test is what keeps
        // that graphic out.
        if (ctx.alpha > 0) {
            g.PopulateDraws(out, ctx);
        }
    });
}

void Canvas::EnsureWalks() {
    uint64_t version = GameObject::hierarchyVersion();
    if (version == walkVersion_) {
        return;
    }
    walkFromRoot_ = isRootCanvas();
    drawWalk_.clear();
    raycastWalk_.clear();
    Flatten(transform(), true, false, drawWalk_);
    Flatten(transform(), true, true, raycastWalk_);
    walkVersion_ = version;
}

// Appends the steps for one node and its children. A node with a group, a mask, a graphic and one
// plain child graphic gives Push, Group, Own, Mask, OwnGraphic, Graphic, Pop; without the group
// and mask it gives just two Graphic steps. isRoot keeps the canvas being walked from being taken
// for a nested one.
void Canvas::Flatten(Transform& t, bool isRoot, bool raycastTargets, std::vector<WalkStep>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) {
        return;
    }
    const auto& comps = go.components();
    const size_t start = out.size();
    bool framed = false;
    auto open = [&] {
        if (!framed) {
            out.push_back({WalkStep::Kind::Push, nullptr});
            framed = true;
        }
    };
    // Canvas groups count for the object's own graphics and its children.
    for (const auto& c : comps) {
        Component* comp = c.get();
        if (!comp->enabled() || comp->destroyPending()) {
            continue;
        }
        if (auto* nested = dynamic_cast<Canvas*>(comp);
            nested && !isRoot && nested->overrideSorting()) {
            return;
        }
        if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
            open();
            out.push_back({WalkStep::Kind::Group, group});
        }
    }
    // Masks clip the children only.
    bool ownTaken = false;
    for (const auto& c : comps) {
        if (auto* mask = dynamic_cast<MaskBase*>(c.get()); mask && mask->enabled()) {
            open();
            // One Own step serves several masks: placed after the groups and before the first
            // mask, it has their fade but no clip from this node.
            if (!ownTaken) {
                out.push_back({WalkStep::Kind::Own, nullptr});
                ownTaken = true;
            }
            out.push_back({WalkStep::Kind::Mask, mask});
        }
    }
    if (framed && !ownTaken) {
        out.push_back({WalkStep::Kind::Own, nullptr});
    }
    // Taken after the opening steps, so an unchanged size later means neither this node nor a
    // child added a step.
    const size_t firstDrawn = out.size();
    for (const auto& c : comps) {
        if (auto* g = dynamic_cast<Graphic*>(c.get());
            g && g->enabled() && !g->destroyPending() && (!raycastTargets || g->raycastTarget())) {
            out.push_back({framed ? WalkStep::Kind::OwnGraphic : WalkStep::Kind::Graphic, g});
        }
    }
    for (int i = 0; i < t.childCount(); ++i) {
        Flatten(*t.GetChild(i), false, raycastTargets, out);
    }
    if (framed) {
        if (out.size() == firstDrawn) {
            // Nothing is drawn inside: the frame would only narrow a context no one reads.
            out.resize(start);
        } else {
            out.push_back({WalkStep::Kind::Pop, nullptr});
        }
    }
}

void Canvas::ForceUpdateCanvases() {
    CanvasUpdateRegistry::Get().PerformLayoutUpdate();
}

GraphicContext Canvas::ContextAbove(const Transform& t) {
    GraphicContext ctx;
    ctx.screenHeight = static_cast<float>(Screen::Get().height);
    // Collect from the top down so groups and clips fold in the same order drawing does.
    const Transform* chain[64];
    int n = 0;
    // Begins at the parent, because a canvas's walk applies its own node's groups and masks;
    // counting them here too would fade twice.
    for (const Transform* p = t.parent(); p && n < 64; p = p->parent()) {
        chain[n++] = p;
    }
    // With alpha 0.5 at the top and a group of 0.8 below that ignores parents, this order gives
    // 0.8; from the bottom up it would give 0.4.
    for (int i = n - 1; i >= 0; --i) {
        for (const auto& c : chain[i]->gameObject().components()) {
            if (!c->enabled() || c->destroyPending()) {
                continue;
            }
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                group->Apply(ctx);
            } else if (auto* mask = dynamic_cast<const MaskBase*>(c.get())) {
                mask->ApplyClip(ctx);
            }
        }
    }
    return ctx;
}

} // namespace engine
