#include "engine/render/RenderModule.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& LayerNames() {
    // The position in this list is the sort key, so inserting or reordering names changes what
    // covers what, and indices already held by renderers would go stale.
    static std::vector<std::string> names{"Default", "Board", "Item", "UI", "Popup-1", "Waiting"};
    return names;
}
} // namespace

int SortingLayers::IndexOf(const std::string& name) {
    // The device's own sheets stand in front of every layer the game names, also of those it
    // names later.
    if (name == kPlatform) {
        return kPlatformIndex;
    }
    auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) {
        return static_cast<int>(it - names.begin());
    }
    // The first unknown name gets index 6, in front of "Waiting", and later lookups of it find the
    // same index.
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

const std::vector<std::string>& SortingLayers::Names() {
    return LayerNames();
}

RenderModule::RenderModule(Engine& engine) : engine_(engine), backend_(&nullBackend_) {
    hook_ = engine.AddHook(Engine::Phase::Render, [this] {
        if (drawEveryFrame_) {
            RenderFrame();
        }
    });
}

RenderModule::~RenderModule() = default;

void RenderModule::SetBackend(IRenderBackend* backend) {
    // Null falls back to the built-in back end, so backend_ can be dereferenced without a check.
    backend_ = backend ? backend : &nullBackend_;
}

void RenderModule::Register(IDrawSource* source) {
    sources_.push_back(source);
}

void RenderModule::Unregister(IDrawSource* source) {
    std::erase(sources_, source);
}

void RenderModule::RenderFrame() {
    // The member keeps its capacity, and std::sort with the registration index as the last key
    // keeps the order stable without the temporary buffer stable_sort would allocate per frame.
    ordered_.clear();
    for (size_t i = 0; i < sources_.size(); ++i) {
        ordered_.emplace_back(sources_[i], i);
    }
    std::sort(ordered_.begin(), ordered_.end(), [](const auto& x, const auto& y) {
        IDrawSource* a = x.first;
        IDrawSource* b = y.first;
        if (a->sortingLayer() != b->sortingLayer()) {
            return a->sortingLayer() < b->sortingLayer();
        }
        if (a->sortingOrder() != b->sortingOrder()) {
            return a->sortingOrder() < b->sortingOrder();
        }
        if (a->sortingDepth() != b->sortingDepth()) {
            // Reversed against the other keys: depth 10 goes before depth 2, so the nearer source
            // is painted over the farther one.
            return a->sortingDepth() > b->sortingDepth();
        }
        return x.second < y.second;
    });
    frame_.Clear();
    for (auto& [s, index] : ordered_) {
        // Each source writes into an emptied scratch list, so it neither sees nor alters the quads
        // of sources behind it.
        scratch_.Clear();
        Engine::Guard("draw", [&] { s->CollectDraws(scratch_); });
        for (const auto& c : scratch_.commands()) {
            frame_.Add(c);
        }
    }
    backend_->Draw(frame_, clearColor);
    backend_->Present();
}

float NullFontBackend::LineHeight(const FontStyle& style) {
    return std::ceil(style.pixelSize * 1.2f);
}

float NullFontBackend::Ascent(const FontStyle& style) {
    return std::ceil(style.pixelSize * 0.95f);
}

float NullFontBackend::Advance(char32_t cp, const FontStyle& style) {
    // Wide scripts take a full em, Latin about half of one.
    bool wide = (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
                (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                (cp >= 0xFF00 && cp <= 0xFFEF);
    float em = static_cast<float>(style.pixelSize);
    if (cp == ' ') {
        return std::round(em * 0.3f);
    }
    // At 24 pixels a Latin letter advances 13 (13.2 rounded), a bold one 14 (13.92), a wide one
    // 24; the space above takes 7 in either weight.
    return std::round(wide ? em : em * (style.bold ? 0.58f : 0.55f));
}

Bitmap NullFontBackend::RasterizeLine(std::u32string_view text, const FontStyle& style) {
    float w = 0;
    for (char32_t c : text) {
        w += Advance(c, style);
    }
    // Empty text still gives a bitmap one pixel wide, not an empty one. The default fill of 0
    // leaves it fully transparent.
    return Bitmap(std::max(1, static_cast<int>(w)), static_cast<int>(LineHeight(style)));
}

} // namespace engine
