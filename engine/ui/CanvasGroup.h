#pragma once
// Fades, disables and lets the pointer through a whole subtree at once; the values multiply
// down the tree unless a group ignores the groups above it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class CanvasGroup : public Component {
public:
    // Settings
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = math::Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // Folds this group into what the groups above gave.
    void Apply(GraphicContext& ctx) const;

    // What the enabled groups on an object and above it allow.
    static float AlphaOf(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);

    // The same from a chain kept by the caller: the enabled groups on an object and above
    // it, nearest first, each with how many levels above the object it sits. The chain holds
    // while GameObject::hierarchyVersion() does; the groups' values are read as they are.
    struct Link {
        const CanvasGroup* group;
        int level;
    };
    static void CollectChain(const GameObject& go, std::vector<Link>& out);
    static GraphicContext Fold(const std::vector<Link>& chain);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
