#pragma once
// Collects what every visible renderer and canvas draws, sorts it by sorting layer, order and
// depth, and hands the frame to the back end. World sprites and UI canvases share one order.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The named sorting layers, back to front.
class SortingLayers {
public:
    // The layer of the device's own sheets (the store's, an ad's), in front of all others.
    static constexpr const char* kPlatform = "Platform";
    static constexpr int kPlatformIndex = 1 << 20;
    // Index of a layer; unknown names are added in front of the known ones, behind kPlatform.
    static int IndexOf(const std::string& name);
    static const std::vector<std::string>& Names();
};

// Anything that draws: a sprite renderer, a canvas. It adds its quads for the frame.
class IDrawSource {
public:
    virtual ~IDrawSource() = default;
    // Where this source sorts: layer index, order within the layer, then depth (larger is
    // further back, as world z is), then registration order.
    virtual int sortingLayer() const = 0;
    virtual int sortingOrder() const = 0;
    virtual float sortingDepth() const { return 0; }
    virtual void CollectDraws(DrawList& out) = 0;
};

class RenderModule : public EngineModule {
public:
    explicit RenderModule(Engine& engine);
    ~RenderModule() override;

    // The back end; a NullRenderBackend until one is set. The engine does not own it.
    void SetBackend(IRenderBackend* backend);
    IRenderBackend& backend() { return *backend_; }
    IFontBackend& fonts() { return backend_->fonts(); }

    void Register(IDrawSource* source);
    void Unregister(IDrawSource* source);

    Color clearColor = Color::FromRgba8(0x2b, 0x2f, 0x3a);

    // Builds the frame's draw list in order and draws it; runs in the engine's Render phase
    // while every frame is drawn.
    void RenderFrame();
    // Off, frames are drawn only when someone calls RenderFrame: a headless run draws just the
    // pictures it keeps (a screenshot), not the frames nobody sees.
    void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawEveryFrame_; }
    const DrawList& lastFrame() const { return frame_; }

    static RenderModule& Get() { return Engine::Current().Module<RenderModule>(); }

private:
    Engine& engine_;
    NullRenderBackend nullBackend_;
    IRenderBackend* backend_;
    std::vector<IDrawSource*> sources_;
    std::vector<std::pair<IDrawSource*, size_t>> ordered_;
    DrawList frame_;
    DrawList scratch_;
    bool drawEveryFrame_ = true;
    Subscription hook_;
};

} // namespace engine
