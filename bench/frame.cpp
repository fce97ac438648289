// One frame of a busy screen: 1000 sprites and 100 text labels, updated and drawn by the
// software renderer at 720x1280 under SDL's dummy video driver. Budget: median under 4 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlBackend.h"

using namespace engine;

namespace {

constexpr int kSprites = 1000;
constexpr int kLabels = 100;
constexpr float kPixelsPerUnit = 100;

// A round-ish tile with soft edges, so blending does real work.
Bitmap Tile(uint32_t rgb, int size) {
    Bitmap b(size, size);
    float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = static_cast<float>(x) + 0.5f - r;
            float dy = static_cast<float>(y) + 0.5f - r;
            float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            b.at(x, y) = (rgb << 8) | static_cast<uint32_t>(edge * 255);
        }
    }
    return b;
}

void BuildScreen(std::vector<SpritePtr>& keep) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetOrthographicSize(1280 / (2 * kPixelsPerUnit));

    const uint32_t colours[] = {0xE57373, 0x64B5F6, 0x81C784, 0xFFD54F,
                                0xBA68C8, 0x4DB6AC, 0xFF8A65, 0x90A4AE};
    for (uint32_t c : colours) {
        // Drawn at 72 px from 64 px art, as board items are: the back end keeps sized copies.
        keep.push_back(MakeSprite(Texture::Create(Tile(c, 64)), "tile", kPixelsPerUnit));
    }
    for (int i = 0; i < kSprites; ++i) {
        GameObject* go = GameObject::Create("Sprite" + std::to_string(i));
        float x = static_cast<float>(i % 25) * 0.28f - 3.4f;
        float y = static_cast<float>(i / 25) * 0.3f - 6.0f;
        go->transform().SetPosition({x, y, 0});
        auto* r = go->AddComponent<SpriteRenderer>(keep[static_cast<size_t>(i) % 8]);
        r->SetSize({0.72f, 0.72f});
        r->SetSortingLayerName(i % 2 ? "Item" : "Board");
        r->SetSortingOrder(i % 7);
    }
    IFontBackend& fonts = RenderModule::Get().fonts();
    for (int i = 0; i < kLabels; ++i) {
        std::u32string text = U"Order ";
        for (char ch : std::to_string(i * 37)) {
            text += static_cast<char32_t>(ch);
        }
        text += i % 3 == 0 ? U" 상점" : U" coins";
        // Rasterised once, as a label is when its text changes.
        auto sprite = MakeSprite(Texture::Create(fonts.RasterizeLine(text, {24, i % 2 == 0})),
                                 "label", kPixelsPerUnit);
        GameObject* go = GameObject::Create("Label" + std::to_string(i));
        go->transform().SetPosition(
            {static_cast<float>(i % 4) * 1.7f - 2.6f, static_cast<float>(i / 4) * 0.5f - 6.2f, 0});
        auto* r = go->AddComponent<SpriteRenderer>(sprite);
        r->SetColor(Color::FromRgba8(0x20, 0x20, 0x28));
        r->SetSortingLayerName("UI");
    }
}

void BM_Frame(benchmark::State& state) {
    SdlBackendOptions options;
    options.headless = true;
    SdlBackend sdl(options);
    std::vector<SpritePtr> keep;
    {
        Engine engine{EngineOptions{.seed = 1}};
        sdl.Install(engine);
        engine.scenes().Register("Bench", [&keep](Scene&) { BuildScreen(keep); });
        engine.scenes().LoadSceneNow("Bench");
        // Warm-up: the first frames make the sized copies.
        for (int i = 0; i < 3; ++i) {
            engine.Step(1.0 / 60);
        }
        std::vector<double> frames;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            engine.Step(1.0 / 60);
            auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(frames.begin(), frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
        state.counters["draws"] = static_cast<double>(RenderModule::Get().lastFrame().size());
        keep.clear();
        engine.Shutdown();
    }
}

} // namespace

// Repetitions report the median of the runs; each run reports its own per-frame median.
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);

BENCHMARK_MAIN();
