#pragma once
// The root of a UI tree: it sorts among the frame's draw sources by a named sorting layer and
// an order, and draws its subtree's graphics in sibling order, children after their parents.
// A nested canvas draws with its parent unless it overrides sorting.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Transform;

class Canvas : public Component, public IDrawSource {
public:
    Canvas();
    ~Canvas() override;

    // Sorting
    int sortingOrder() const override;
    void SetSortingOrder(int order);
    const std::string& sortingLayerName() const;
    void SetSortingLayerName(std::string name);
    int sortingLayer() const override;
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on);

    // Hierarchy
    bool isRootCanvas() const;
    // The canvas this one draws with (itself when it draws on its own).
    const Canvas& drawingCanvas() const;
    Canvas& rootCanvas();
    // Whether this canvas is its own entry in the frame's draw order.
    bool drawsItself() const { return isRootCanvas() || overrideSorting_; }
    // Screen pixels per UI unit; the game view is always 720x1280, so 1.
    float scaleFactor() const { return 1; }

    void CollectDraws(DrawList& out) override;

    // Visits the graphics this canvas draws, in drawing order, with their context (the same
    // walk drawing uses; raycasts go through it too).
    template <class F>
    void ForEachGraphic(F&& visit);

    // Rebuilds every pending layout now (what layouts would do before the next draw).
    static void ForceUpdateCanvases();

    // The alpha and clip that the canvas groups and masks above an object (not its own) give it.
    static GraphicContext ContextAbove(const Transform& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    void UpdateRegistration();
    template <class F>
    void Walk(Transform& t, GraphicContext ctx, F& visit, bool isRoot);

    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    bool overrideSorting_ = false;
    bool registered_ = false;
};

} // namespace engine

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MaskBase.h"

namespace engine {

template <class F>
void Canvas::ForEachGraphic(F&& visit) {
    GraphicContext ctx = isRootCanvas() ? GraphicContext{} : ContextAbove(transform());
    ctx.screenHeight = static_cast<float>(Screen::Get().height);
    Walk(transform(), ctx, visit, true);
}

template <class F>
void Canvas::Walk(Transform& t, GraphicContext ctx, F& visit, bool isRoot) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) {
        return;
    }
    const auto& comps = go.components();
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
            group->Apply(ctx);
        }
    }
    // Masks clip the children only.
    GraphicContext own = ctx;
    for (const auto& c : comps) {
        if (auto* mask = dynamic_cast<MaskBase*>(c.get()); mask && mask->enabled()) {
            mask->ApplyClip(ctx);
            if (!mask->showsGraphic()) {
                own.alpha = 0;
            }
        }
    }
    for (const auto& c : comps) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->destroyPending()) {
            visit(*g, own);
        }
    }
    for (int i = 0; i < t.childCount(); ++i) {
        Walk(*t.GetChild(i), ctx, visit, false);
    }
}

} // namespace engine
