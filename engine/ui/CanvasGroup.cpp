/*
 * Combines the alpha and input flags of nested groups in two directions: Apply folds one group
 * into a context handed down from above, while CollectChain and Fold start at an object and climb.
 * The static queries build a new chain on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Apply(GraphicContext& ctx) const {
    // Overwrites what came from above instead of narrowing it: 0.5 above and 0.8 here give 0.8,
    // not 0.4. The context's other fields stay.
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

void CanvasGroup::CollectChain(const GameObject& go, std::vector<Link>& out) {
    // Cleared first, so a caller can reuse one vector.
    out.clear();
    int level = 0;
    for (const Transform* t = &go.transform(); t; t = t->parent(), ++level) {
        for (const auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (g && g->enabled() && !g->destroyPending()) {
                out.push_back({g, level});
            }
        }
    }
}

GraphicContext CanvasGroup::Fold(const std::vector<Link>& chain) {
    GraphicContext ctx;
    // From the object up; a group that ignores the groups above ends the fold at its level.
    bool stop = false;
    // Stopping waits for the level to change, so groups sharing an object all count. Alphas 0.5
    // (ignoring parents) and 0.8 at level 0, then 0.5 at level 2, give 0.4. An empty chain returns
    // the default context.
    for (size_t i = 0; i < chain.size(); ++i) {
        const CanvasGroup& g = *chain[i].group;
        ctx.alpha *= g.alpha();
        ctx.interactable = ctx.interactable && g.interactable();
        ctx.blocksRaycasts = ctx.blocksRaycasts && g.blocksRaycasts();
        stop = stop || g.ignoreParentGroups();
        if (stop && (i + 1 == chain.size() || chain[i + 1].level != chain[i].level)) {
            break;
        }
    }
    return ctx;
}

namespace {
GraphicContext FoldAbove(const GameObject& go) {
    std::vector<CanvasGroup::Link> chain;
    CanvasGroup::CollectChain(go, chain);
    return CanvasGroup::Fold(chain);
}
} // namespace

float CanvasGroup::AlphaOf(const GameObject& go) {
    return FoldAbove(go).alpha;
}
bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    return FoldAbove(go).interactable;
}
bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    return FoldAbove(go).blocksRaycasts;
}

} // namespace engine
