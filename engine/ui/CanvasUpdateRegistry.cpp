#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

CanvasUpdateRegistry::CanvasUpdateRegistry(Engine& engine) {
    lateHook_ = engine.AddHook(
        Engine::Phase::LateUpdate, [this] { PerformLayoutUpdate(); }, 100);
    // Before the render module (order 0) collects the frame.
    renderHook_ = engine.AddHook(
        Engine::Phase::Render, [this] { PerformLayoutUpdate(); }, -100);
}

CanvasUpdateRegistry::~CanvasUpdateRegistry() = default;

void CanvasUpdateRegistry::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
    }
}

void CanvasUpdateRegistry::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

const std::vector<Canvas*>& CanvasUpdateRegistry::CanvasesFrontToBack() {
    frontToBack_.assign(canvases_.rbegin(), canvases_.rend());
    // A stable insertion sort: few canvases, and no buffer to allocate every frame.
    auto inFront = [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayer() != b->sortingLayer()) {
            return a->sortingLayer() > b->sortingLayer();
        }
        return a->sortingOrder() > b->sortingOrder();
    };
    for (size_t i = 1; i < frontToBack_.size(); ++i) {
        Canvas* c = frontToBack_[i];
        size_t j = i;
        while (j > 0 && inFront(c, frontToBack_[j - 1])) {
            frontToBack_[j] = frontToBack_[j - 1];
            --j;
        }
        frontToBack_[j] = c;
    }
    return frontToBack_;
}

void CanvasUpdateRegistry::MarkLayoutRoot(RectTransform& root) {
    if (rebuilding_) {
        return;
    }
    // Looked up, not searched: a long list marks one root per element it builds.
    auto [at, added] = pendingIndex_.try_emplace(&root, pendingLayouts_.size());
    if (!added && at->second < pendingLayouts_.size() &&
        pendingLayouts_[at->second].get() == &root) {
        return;
    }
    at->second = pendingLayouts_.size();
    pendingLayouts_.emplace_back(&root);
}

void CanvasUpdateRegistry::AddLayoutGroup(LayoutGroup* group) {
    if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) {
        groups_.push_back(group);
        groupsAdded_ = true;
    }
}

void CanvasUpdateRegistry::RemoveLayoutGroup(LayoutGroup* group) {
    std::erase(groups_, group);
}

namespace {
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        ++d;
    }
    return d;
}
} // namespace

void CanvasUpdateRegistry::PerformLayoutUpdate() {
    if (rebuilding_) {
        return;
    }
    // The groups' children can only have changed when an object, its activity, its order or
    // a size did somewhere; a frame where none did costs nothing however many groups wait.
    const uint64_t hierarchy = GameObject::hierarchyVersion();
    const uint64_t sizes = RectTransform::sizeVersion();
    if (hierarchy != checkedHierarchy_ || sizes != checkedSizes_ || groupsAdded_) {
        checkedHierarchy_ = hierarchy;
        checkedSizes_ = sizes;
        groupsAdded_ = false;
        for (size_t i = 0; i < groups_.size(); ++i) {
            groups_[i]->CheckChildren();
        }
    }
    if (pendingLayouts_.empty()) {
        return;
    }
    working_.swap(pendingLayouts_);
    pendingLayouts_.clear();
    pendingIndex_.clear();
    // Outer roots first, so inner ones see their final sizes.
    std::stable_sort(working_.begin(), working_.end(), [](const auto& a, const auto& b) {
        int da = a ? Depth(a->transform()) : 0;
        int db = b ? Depth(b->transform()) : 0;
        return da < db;
    });
    rebuilding_ = true;
    for (const auto& r : working_) {
        if (RectTransform* rt = r.get();
            rt && !rt->destroyPending() && rt->gameObject().activeInHierarchy()) {
            Engine::Guard("layout", [&] { LayoutRebuilder::Rebuild(*rt); });
        }
    }
    rebuilding_ = false;
    working_.clear();
}

} // namespace engine
