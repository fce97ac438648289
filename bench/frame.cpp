// Frames drawn by the software renderer at 720x1280 under SDL's dummy video driver, each
// against its floor: a bare replay of the same draw list and textures in the same run
// (bench/BareReplay.h). `ratio` is the frame's median over the floor's median, `differ_pct` the
// share of pixels where the two pictures differ (at most 1).
// - BM_Frame: a busy screen of 1000 sprites and 100 text labels. Budget: median under 4 ms.
// - BM_BoardFrame: what the board screen draws: a full-screen opaque background, 63 cells at
//   96 px and 63 items at 88 px from 64 px art, 8 HUD labels whose text changes every frame,
//   20 flying icons that move, scale and rotate. Aims: ratio within 1.3, no frame over 2 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bench/BareReplay.h"
#include "bench/BenchRun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int kSprites = 1000;
constexpr int kLabels = 100;
constexpr float kPixelsPerUnit = 100;

// A round-ish tile with soft edges, so blending does real work.
Bitmap Tile(uint32_t rgb, int size, float alpha = 1) {
    Bitmap b(size, size);
    float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = static_cast<float>(x) + 0.5f - r;
            float dy = static_cast<float>(y) + 0.5f - r;
            float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            b.at(x, y) = (rgb << 8) | static_cast<uint32_t>(edge * alpha * 255);
        }
    }
    return b;
}

// A rounded square with a soft rim, translucent inside, as board cells are.
Bitmap Cell(uint32_t rgb, int size) {
    Bitmap b(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int rim = std::min({x, y, size - 1 - x, size - 1 - y});
            uint32_t a = rim < 2 ? 255 : 150;
            b.at(x, y) = (rgb << 8) | a;
        }
    }
    return b;
}

// An opaque vertical gradient with some texture, so no two rows are alike.
Bitmap Background(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto g = static_cast<uint32_t>(120 + 80 * y / h + ((x * 7 + y * 3) & 15));
            b.at(x, y) = (g << 24) | ((g - 20) << 16) | ((g + 30) << 8) | 0xFF;
        }
    }
    return b;
}

GameObject* MainCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetOrthographicSize(1280 / (2 * kPixelsPerUnit));
    return cam;
}

void BuildBusyScreen(std::vector<SpritePtr>& keep) {
    MainCamera();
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

// What changes on the board screen every frame.
struct Board {
    std::vector<Transform*> flying;
    std::vector<Text*> labels;
};

Board BuildBoardScreen(std::vector<SpritePtr>& keep) {
    Board board;
    MainCamera();
    auto add = [&](const SpritePtr& sprite, Vec3 at, float size, const char* layer, int order) {
        GameObject* go = GameObject::Create("s");
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>(sprite);
        if (size > 0) {
            r->SetSize({size, size});
        }
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return go;
    };
    keep.push_back(MakeSprite(Texture::Create(Background(720, 1280)), "bg", kPixelsPerUnit));
    add(keep.back(), {0, 0, 0}, 0, "Default", 0);
    SpritePtr cells[2] = {MakeSprite(Texture::Create(Cell(0xF0E6D2, 64)), "cell", kPixelsPerUnit),
                          MakeSprite(Texture::Create(Cell(0xE2D5BC, 64)), "cell", kPixelsPerUnit)};
    keep.insert(keep.end(), std::begin(cells), std::end(cells));
    const uint32_t colours[] = {0xE57373, 0x64B5F6, 0x81C784, 0xFFD54F,
                                0xBA68C8, 0x4DB6AC, 0xFF8A65, 0x90A4AE};
    std::vector<SpritePtr> items;
    for (uint32_t c : colours) {
        items.push_back(MakeSprite(Texture::Create(Tile(c, 64)), "item", kPixelsPerUnit));
        keep.push_back(items.back());
    }
    // A 7 x 9 board of 96 px cells, each with an 88 px item.
    for (int i = 0; i < 63; ++i) {
        Vec3 at{(static_cast<float>(i % 7) - 3) * 0.96f, (static_cast<float>(i / 7) - 4) * 0.96f,
                0};
        add(cells[(i + i / 7) % 2], at, 0.96f, "Board", 0);
        add(items[static_cast<size_t>(i) % items.size()], at, 0.88f, "Item", 0);
    }
    for (int i = 0; i < 20; ++i) {
        board.flying.push_back(
            &add(items[static_cast<size_t>(i) % items.size()], {}, 0.64f, "UI", 10)->transform());
    }
    // The HUD: a canvas of eight labels along the top.
    GameObject* root = GameObject::CreateUI("HUD");
    auto* hud = root->AddComponent<Canvas>();
    hud->SetSortingLayerName("UI");
    hud->SetSortingOrder(5);
    for (int i = 0; i < 8; ++i) {
        GameObject* go = GameObject::CreateUI("label", &root->transform());
        auto& rt = *go->transform().rectTransform();
        rt.SetAnchors({static_cast<float>(i % 4) / 4, 1}, {static_cast<float>(i % 4 + 1) / 4, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({0, 40});
        rt.SetAnchoredPosition({0, -20.f - 50.f * static_cast<float>(i / 4)});
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(26);
        t->SetBold(i % 2 == 0);
        t->SetColor(Color::FromRgba8(0xFF, 0xFF, 0xFF));
        t->SetRaycastTarget(false);
        board.labels.push_back(t);
    }
    return board;
}

void Animate(Board& board, int frame) {
    for (size_t i = 0; i < board.flying.size(); ++i) {
        float t = static_cast<float>(frame) / 60.f + static_cast<float>(i) * 0.37f;
        Transform& f = *board.flying[i];
        f.SetPosition({3.f * std::sin(t * 0.9f), 5.f * std::cos(t * 0.6f), 0});
        float s = 0.8f + 0.4f * std::sin(t * 2.f);
        f.SetLocalScale({s, s, 1});
        f.SetLocalEulerAngles({0, 0, static_cast<float>(frame * 3 + static_cast<int>(i) * 17)});
    }
    for (size_t i = 0; i < board.labels.size(); ++i) {
        board.labels[i]->SetText((i % 2 ? "Coins " : "Energy ") +
                                 std::to_string(frame * 7 + static_cast<int>(i) * 1000));
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Steps the engine a frame at a time, each frame followed by the bare replay of what it drew.
void MeasureFrames(benchmark::State& state, SdlBackend& sdl, Engine& engine,
                   const std::function<void(int)>& beforeFrame) {
    SdlRenderBackend& render = sdl.render();
    bench::BareReplay floor(render.width(), render.height(),
                            [&render](uint32_t id) { return render.softwareImage(id); });
    // Warm-up: the first frames make the sized copies.
    int frame = 0;
    for (; frame < 3; ++frame) {
        beforeFrame(frame);
        engine.Step(1.0 / 60);
    }
    const Color clear = RenderModule::Get().clearColor;
    const uint32_t clearArgb = (static_cast<uint32_t>(std::lround(clear.r * 255)) << 16) |
                               (static_cast<uint32_t>(std::lround(clear.g * 255)) << 8) |
                               static_cast<uint32_t>(std::lround(clear.b * 255));
    std::vector<double> frames;
    std::vector<double> floors;
    for (auto _ : state) {
        beforeFrame(frame++);
        auto t0 = std::chrono::steady_clock::now();
        engine.Step(1.0 / 60);
        auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.PauseTiming();
        const DrawList& list = RenderModule::Get().lastFrame();
        floor.Prepare(list);
        floors.push_back(floor.Draw(list, clearArgb));
        state.ResumeTiming();
    }
    bench::CheckPicture(state, floor, render.ReadPixels());
    double median = Median(frames);
    double floorMedian = Median(floors);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = [&] {
        std::sort(frames.begin(), frames.end());
        return frames[frames.size() * 9 / 10];
    }();
    state.counters["max_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = median / floorMedian;
    state.counters["draws"] = static_cast<double>(RenderModule::Get().lastFrame().size());
}

void BM_Frame(benchmark::State& state) {
    SdlBackendOptions options;
    options.headless = true;
    SdlBackend sdl(options);
    std::vector<SpritePtr> keep;
    Engine engine{EngineOptions{.seed = 1}};
    sdl.Install(engine);
    engine.scenes().Register("Bench", [&keep](Scene&) { BuildBusyScreen(keep); });
    engine.scenes().LoadSceneNow("Bench");
    MeasureFrames(state, sdl, engine, [](int) {});
    keep.clear();
    engine.Shutdown();
}

void BM_BoardFrame(benchmark::State& state) {
    SdlBackendOptions options;
    options.headless = true;
    SdlBackend sdl(options);
    std::vector<SpritePtr> keep;
    Board board;
    Engine engine{EngineOptions{.seed = 1}};
    sdl.Install(engine);
    engine.scenes().Register("Bench", [&](Scene&) { board = BuildBoardScreen(keep); });
    engine.scenes().LoadSceneNow("Bench");
    MeasureFrames(state, sdl, engine, [&board](int frame) { Animate(board, frame); });
    keep.clear();
    engine.Shutdown();
}

} // namespace

// Repetitions (3 unless --benchmark_repetitions says otherwise) report the median of the
// runs; each run reports its own per-frame median.
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(bench::MinSeconds(2.0));
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->MinTime(bench::MinSeconds(2.0));

int main(int argc, char** argv) {
    return bench::Main(argc, argv, 3);
}
