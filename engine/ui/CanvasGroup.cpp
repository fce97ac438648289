#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Apply(GraphicContext& ctx) const {
    if (ignoreParentGroups_) {
        ctx.alpha = alpha_;
        ctx.interactable = interactable_;
        ctx.blocksRaycasts = blocksRaycasts_;
        return;
    }
    ctx.alpha *= alpha_;
    ctx.interactable = ctx.interactable && interactable_;
    ctx.blocksRaycasts = ctx.blocksRaycasts && blocksRaycasts_;
}

namespace {
// Walks up from the object, applying the groups from the top down.
GraphicContext Fold(const GameObject& go) {
    GraphicContext ctx;
    float alpha = 1;
    bool interactable = true, raycasts = true;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->destroyPending()) {
                continue;
            }
            alpha *= g->alpha();
            interactable = interactable && g->interactable();
            raycasts = raycasts && g->blocksRaycasts();
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) {
            break;
        }
    }
    ctx.alpha = alpha;
    ctx.interactable = interactable;
    ctx.blocksRaycasts = raycasts;
    return ctx;
}
} // namespace

float CanvasGroup::AlphaOf(const GameObject& go) {
    return Fold(go).alpha;
}
bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    return Fold(go).interactable;
}
bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    return Fold(go).blocksRaycasts;
}

} // namespace engine
