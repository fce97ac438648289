#pragma once
// The UI's frame work: the canvases that exist (for drawing order and raycasts) and the
// layouts waiting to be rebuilt. Layout runs after the behaviours' LateUpdate and again just
// before drawing, and only for roots that something marked dirty.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class RectTransform;
class LayoutGroup;

class CanvasUpdateRegistry : public EngineModule {
public:
    explicit CanvasUpdateRegistry(Engine& engine);
    ~CanvasUpdateRegistry() override;

    static CanvasUpdateRegistry& Get() { return Engine::Current().Module<CanvasUpdateRegistry>(); }

    // Canvases that draw on their own (roots and those that override sorting), in the order
    // they were enabled; ties in sorting go to the later one, as in drawing.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // The same canvases front first: sorting layer, then order, then the later registered.
    const std::vector<Canvas*>& CanvasesFrontToBack();

    // Layout roots waiting for a rebuild; ignored while a rebuild runs (it caused them).
    void MarkLayoutRoot(RectTransform& root);
    bool layoutPending() const { return !pendingLayouts_.empty(); }
    bool rebuildingLayout() const { return rebuilding_; }
    // Rebuilds every pending root now.
    void PerformLayoutUpdate();

    // Layout groups watch their children (activation, order, sizes) once a frame.
    void AddLayoutGroup(LayoutGroup* group);
    void RemoveLayoutGroup(LayoutGroup* group);

private:
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> frontToBack_;
    std::vector<Ref<RectTransform>> pendingLayouts_;
    // Where each marked root stands in pendingLayouts_.
    std::unordered_map<const RectTransform*, size_t> pendingIndex_;
    std::vector<Ref<RectTransform>> working_;
    std::vector<LayoutGroup*> groups_;
    bool rebuilding_ = false;
    // What the groups' children were last checked against.
    uint64_t checkedHierarchy_ = 0;
    uint64_t checkedSizes_ = 0;
    bool groupsAdded_ = false;
    Subscription lateHook_;
    Subscription renderHook_;
};

} // namespace engine
