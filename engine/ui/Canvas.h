#pragma once
// The root of a UI tree: it sorts among the frame's draw sources by a named sorting layer and
// an order, and draws its subtree's graphics in sibling order, children after their parents.
// A nested canvas draws with its parent unless it overrides sorting. The walk over the subtree
// is kept flattened (its graphics, canvas groups and masks in order) until the hierarchy
// changes, so a frame neither searches components nor casts them.

#include <cstdint>
#include <string>
#include <vector>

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

    // Input: a canvas of the device's own (a system sheet over the game) still takes the
    // pointer while the game has switched its UI input off.
    bool aboveInputSwitch() const { return aboveInputSwitch_; }
    void SetAboveInputSwitch(bool on) { aboveInputSwitch_ = on; }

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

    // Visits the graphics this canvas draws, in drawing order, with their context.
    template <class F>
    void ForEachGraphic(F&& visit);
    // The same walk over the graphics that are raycast targets only.
    template <class F>
    void ForEachRaycastTarget(F&& visit);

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
    // One step of the flattened walk. A node with canvas groups or masks opens a frame
    // (Push ... Pop) in which groups narrow the context, Own takes the node's own context,
    // masks narrow the children's; its graphics draw with its own context (OwnGraphic),
    // those of plain nodes with the current one (Graphic).
    struct WalkStep {
        enum class Kind : uint8_t { Push, Group, Own, Mask, OwnGraphic, Graphic, Pop };
        Kind kind;
        Component* component;
    };

    void UpdateRegistration();
    // Rebuilds the flattened walks when the hierarchy changed since they were made.
    void EnsureWalks();
    void Flatten(Transform& t, bool isRoot, bool raycastTargets, std::vector<WalkStep>& out);
    template <class F>
    void Replay(const std::vector<WalkStep>& steps, F& visit);

    std::vector<WalkStep> drawWalk_;
    std::vector<WalkStep> raycastWalk_;
    uint64_t walkVersion_ = 0;
    bool walkFromRoot_ = true;

    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    bool overrideSorting_ = false;
    bool aboveInputSwitch_ = false;
    bool registered_ = false;
};

} // namespace engine

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MaskBase.h"

namespace engine {

template <class F>
void Canvas::ForEachGraphic(F&& visit) {
    EnsureWalks();
    Replay(drawWalk_, visit);
}

template <class F>
void Canvas::ForEachRaycastTarget(F&& visit) {
    EnsureWalks();
    Replay(raycastWalk_, visit);
}

template <class F>
void Canvas::Replay(const std::vector<WalkStep>& steps, F& visit) {
    GraphicContext ctx = walkFromRoot_ ? GraphicContext{} : ContextAbove(transform());
    ctx.screenHeight = static_cast<float>(Screen::Get().height);
    GraphicContext own = ctx;
    // Saved contexts of the open frames, two a frame: the children's and the node's own.
    std::vector<GraphicContext> saved;
    // By index: a visit may not touch the hierarchy, but if it did the walk stays in bounds.
    for (size_t i = 0; i < steps.size(); ++i) {
        const WalkStep& step = steps[i];
        switch (step.kind) {
        case WalkStep::Kind::Push:
            saved.push_back(ctx);
            saved.push_back(own);
            break;
        case WalkStep::Kind::Group:
            static_cast<const CanvasGroup*>(step.component)->Apply(ctx);
            break;
        case WalkStep::Kind::Own:
            own = ctx;
            break;
        case WalkStep::Kind::Mask: {
            const auto* mask = static_cast<const MaskBase*>(step.component);
            mask->ApplyClip(ctx);
            if (!mask->showsGraphic()) {
                own.alpha = 0;
            }
            break;
        }
        case WalkStep::Kind::OwnGraphic:
            visit(*static_cast<Graphic*>(step.component), own);
            break;
        case WalkStep::Kind::Graphic:
            visit(*static_cast<Graphic*>(step.component), ctx);
            break;
        case WalkStep::Kind::Pop:
            if (saved.size() >= 2) {
                own = saved.back();
                saved.pop_back();
                ctx = saved.back();
                saved.pop_back();
            }
            break;
        }
    }
}

} // namespace engine
