// One frame of a busy UI screen, updated and drawn: about 300 UI elements in nested layouts,
// 60 texts and a scrolling list of 40 cells, at 720x1280. Measured with the null back end
// (the toolkit's own work) and with SDL's software renderer under the dummy video driver,
// the latter against its floor: a bare replay of the same draw list and textures in the same
// run (bench/BareReplay.h); `ratio` is the frame's median over the floor's, `differ_pct` the
// share of pixels where the two pictures differ. Aims: ratio within 1.3, no frame over 2 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareReplay.h"
#include "bench/BenchRun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// What the build hands to the frame loop. The two counts end up as benchmark counters; the two
// pointers refer to components of scene objects, so they are of use only until the engine shuts
// down.
struct Screen {
    int elements = 0;
    int texts = 0;
    ScrollRect* list = nullptr;
    Text* timer = nullptr;
};

// Objects of the screen are made through here so that `elements` stays true; calling CreateUI
// directly would leave one out of the count. A null parent makes the root.
GameObject* Ui(Screen& s, const std::string& name, Transform* parent) {
    ++s.elements;
    return GameObject::CreateUI(name, parent);
}

// Adds to both counts: one element through Ui and one text here.
Text* Label(Screen& s, Transform* parent, const std::string& text, int size) {
    GameObject* go = Ui(s, "label", parent);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(Color::FromRgba8(0x30, 0x30, 0x38));
    t->SetAlignment(TextAnchor::MiddleLeft);
    t->SetRaycastTarget(false);
    ++s.texts;
    return t;
}

// Builds the tree from the root down and counts as it goes: 4 for canvas, background, header and
// footer, 16 for tabs and their labels, 2 for list and content, 200 for 40 cells of five objects,
// 54 for the side column, 24 for the footer buttons and their labels. That is 300 elements and 60
// texts, so changing a loop bound changes the load being measured.
Screen Build(const SpritePtr& panel, const SpritePtr& icon) {
    Screen s;
    GameObject* root = Ui(s, "Canvas", nullptr);
    root->AddComponent<Canvas>()->SetSortingOrder(310);
    Transform* r = &root->transform();
    auto* bg = Ui(s, "bg", r);
    bg->transform().rectTransform()->Stretch();
    bg->AddComponent<Image>()->SetColor(Color::FromRgba8(0xF4, 0xEF, 0xE6));

    // Header: a row of eight tabs with labels.
    GameObject* header = Ui(s, "header", r);
    auto& hrt = *header->transform().rectTransform();
    // Anchored to both top corners, so the zero width delta means full width, and the top pivot
    // makes the 100 units of height hang down from the edge.
    hrt.SetAnchors({0, 1}, {1, 1});
    hrt.SetPivot({0.5f, 1});
    hrt.SetSizeDelta({0, 100});
    auto* hl = header->AddComponent<HorizontalLayoutGroup>();
    hl->SetPadding({10, 10, 10, 10});
    hl->SetSpacing(6);
    for (int i = 0; i < 8; ++i) {
        GameObject* tab = Ui(s, "tab" + std::to_string(i), &header->transform());
        auto* img = tab->AddComponent<Image>();
        img->SetSprite(panel);
        img->SetType(Image::Type::Sliced);
        tab->AddComponent<Button>();
        Label(s, &tab->transform(), "Tab " + std::to_string(i), 20)->rectTransform().Stretch();
    }

    // The list: 40 cells with a background, an icon, a title and a progress bar.
    GameObject* view = Ui(s, "list", r);
    auto& vrt = *view->transform().rectTransform();
    vrt.SetAnchors({0, 0}, {1, 1});
    // The offsets clear the neighbours: 300 over the 280 footer, 120 under the 100 header, 220
    // beside the 180 side column. At 720x1280 the view is 480 by 860.
    vrt.Stretch({20, 300}, {-220, -120});
    view->AddComponent<Image>()->SetColor(Color::FromRgba8(0xE8, 0xE0, 0xD4));
    view->AddComponent<RectMask2D>();
    s.list = view->AddComponent<ScrollRect>();
    s.list->SetHorizontal(false);
    GameObject* content = Ui(s, "content", &view->transform());
    auto& crt = *content->transform().rectTransform();
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    auto* vl = content->AddComponent<VerticalLayoutGroup>();
    vl->SetSpacing(8);
    vl->SetPadding({8, 8, 8, 8});
    vl->SetChildForceExpandHeight(false);
    // The content takes its height from its cells: 40 x 110, 39 gaps of 8 and 16 of padding make
    // 4728 against a view of 860, which gives the list its distance to scroll.
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    s.list->SetContent(&crt);
    for (int i = 0; i < 40; ++i) {
        GameObject* cell = Ui(s, "cell" + std::to_string(i), &content->transform());
        auto* cimg = cell->AddComponent<Image>();
        cimg->SetSprite(panel);
        cimg->SetType(Image::Type::Sliced);
        cell->AddComponent<Button>();
        cell->AddComponent<LayoutElement>()->SetPreferredHeight(110);
        auto* row = cell->AddComponent<HorizontalLayoutGroup>();
        row->SetPadding({12, 12, 12, 12});
        row->SetSpacing(12);
        row->SetChildForceExpandWidth(false);
        GameObject* ic = Ui(s, "icon", &cell->transform());
        ic->AddComponent<Image>()->SetSprite(icon);
        ic->AddComponent<LayoutElement>()->SetPreferredWidth(86);
        Text* title =
            Label(s, &cell->transform(), i % 3 ? "Deliver the order" : "주문을 전달하세요", 24);
        // The title is the one flexible child, so it takes what the fixed widths leave. In a 464
        // wide cell that is 464 - 24 padding - 36 gaps - 212 for icon, bar and coin = 192.
        title->gameObject().AddComponent<LayoutElement>()->SetFlexibleWidth(1);
        GameObject* bar = Ui(s, "bar", &cell->transform());
        auto* fill = bar->AddComponent<Image>();
        fill->SetType(Image::Type::Filled);
        fill->SetFillMethod(i % 2 ? Image::FillMethod::Horizontal : Image::FillMethod::Radial360);
        // Amounts run from 0 to 0.9 and repeat every ten cells. Even cells are radial (0, 0.2 to
        // 0.8) and odd ones horizontal (0.1 to 0.9), so both fill kinds appear at several amounts.
        fill->SetFillAmount(static_cast<float>(i % 10) / 10.f);
        fill->SetColor(Color::FromRgba8(0x8B, 0xC3, 0x4A));
        bar->AddComponent<LayoutElement>()->SetPreferredWidth(86);
        GameObject* coin = Ui(s, "coin", &cell->transform());
        coin->AddComponent<Image>()->SetSprite(icon);
        coin->AddComponent<LayoutElement>()->SetPreferredWidth(40);
    }

    // A side column of badges.
    GameObject* side = Ui(s, "side", r);
    auto& srt = *side->transform().rectTransform();
    srt.SetAnchors({1, 0}, {1, 1});
    srt.SetPivot({1, 0.5f});
    // The height is the parent's less 420, so 860 on a 1280 high screen.
    srt.SetSizeDelta({180, -420});
    auto* sl = side->AddComponent<VerticalLayoutGroup>();
    sl->SetSpacing(2);
    for (int i = 0; i < 53; ++i) {
        GameObject* badge = Ui(s, "badge", &side->transform());
        badge->AddComponent<Image>()->SetSprite(icon);
    }

    // Footer: a grid of twelve buttons with labels.
    GameObject* footer = Ui(s, "footer", r);
    auto& frt = *footer->transform().rectTransform();
    frt.SetAnchors({0, 0}, {1, 0});
    frt.SetPivot({0.5f, 0});
    frt.SetSizeDelta({0, 280});
    auto* grid = footer->AddComponent<GridLayoutGroup>();
    // Six columns take 6 x 110 + 5 x 8 = 700 of the 720 width, and two rows take 258 of the 280
    // height.
    grid->SetCellSize({110, 125});
    grid->SetSpacing({8, 8});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(6);
    grid->SetChildAlignment(TextAnchor::MiddleCenter);
    for (int i = 0; i < 12; ++i) {
        GameObject* b = Ui(s, "shop" + std::to_string(i), &footer->transform());
        auto* img = b->AddComponent<Image>();
        img->SetSprite(panel);
        img->SetType(Image::Type::Sliced);
        b->AddComponent<Button>();
        Text* t = Label(s, &b->transform(), std::to_string(100 * (i + 1)) + " coins", 18);
        t->rectTransform().Stretch();
        // The first price label doubles as the counter; its "100 coins" is replaced on the first
        // measured frame.
        if (i == 0) {
            s.timer = t;
        }
    }
    return s;
}

// The colour has its alpha in the low byte, so 0xE57373FF is opaque.
Bitmap Solid(int w, int h, uint32_t rgba) {
    return Bitmap(w, h, rgba);
}

// Needs an engine whose back end, if it has one, is already installed, and shuts that engine down
// at the end, so each call takes a fresh one. Without `render` there is no floor, and the counters
// that depend on it are left out.
void RunFrames(benchmark::State& state, Engine& engine, SdlRenderBackend* render = nullptr) {
    auto panelTex = Texture::Create(Solid(48, 48, 0xFFFFFFFF));
    auto panel = std::make_shared<Sprite>();
    panel->texture = panelTex;
    panel->rect = Rect(0, 0, 48, 48);
    // A 16 pixel border cuts the 48 pixel sprite into nine 16 pixel pieces for the sliced images.
    for (float& b : panel->border) {
        b = 16;
    }
    auto icon = MakeSprite(Texture::Create(Solid(64, 64, 0xE57373FF)), "icon");
    Screen s;
    engine.scenes().Register("Bench", [&](Scene&) { s = Build(panel, icon); });
    engine.scenes().LoadSceneNow("Bench");
    // Untimed steps, so the work of the first frames after loading stays out of the figures.
    for (int i = 0; i < 5; ++i) {
        engine.Step(1.0 / 60);
    }
    std::vector<double> frames;
    std::vector<double> floors;
    std::unique_ptr<bench::BareReplay> floor;
    if (render) {
        floor = std::make_unique<bench::BareReplay>(
            render->width(), render->height(),
            [render](uint32_t id) { return render->softwareImage(id); });
    }
    const Color clear = RenderModule::Get().clearColor;
    // Packs red, green and blue into the low 24 bits and leaves the top byte zero. Rounding is to
    // nearest: a channel of 0.5 gives 127.5 and so 128.
    const uint32_t clearArgb = (static_cast<uint32_t>(std::lround(clear.r * 255)) << 16) |
                               (static_cast<uint32_t>(std::lround(clear.g * 255)) << 8) |
                               static_cast<uint32_t>(std::lround(clear.b * 255));
    int frame = 0;
    for (auto _ : state) {
        // The list keeps scrolling back and forth; a counter label changes once a second.
        if (!s.list->isDragging() && s.list->velocity().SqrLength() < 1) {
            // A new push comes only once the list has almost stopped. Its sign follows the frame
            // number: positive for frames 0 to 119, negative for 120 to 239, then again.
            s.list->SetVelocity({0, frame % 240 < 120 ? 1500.f : -1500.f});
        }
        if (frame % 60 == 0) {
            s.timer->SetText(std::to_string(frame / 60) + " s");
        }
        ++frame;
        auto t0 = std::chrono::steady_clock::now();
        engine.Step(1.0 / 60);
        auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (floor) {
            // The replay must follow its own step, since lastFrame() then holds the list just
            // drawn. Pausing keeps it out of the benchmark's time; `frames` has its own clock
            // readings.
            state.PauseTiming();
            const DrawList& list = RenderModule::Get().lastFrame();
            floor->Prepare(list);
            floors.push_back(floor->Draw(list, clearArgb));
            state.ResumeTiming();
        }
    }
    // The sort must come before the counters, which pick by position: of 100 frames, index 50 is
    // the median, index 90 the p90 and the last the maximum.
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["max_ms"] = frames.back();
    if (floor) {
        // No step runs between the last replay and this read, so both pictures show the same
        // frame.
        bench::CheckPicture(state, *floor, render->ReadPixels());
        std::sort(floors.begin(), floors.end());
        state.counters["floor_ms"] = floors[floors.size() / 2];
        state.counters["ratio"] = frames[frames.size() / 2] / floors[floors.size() / 2];
    }
    state.counters["elements"] = s.elements;
    state.counters["texts"] = s.texts;
    state.counters["draws"] = static_cast<double>(RenderModule::Get().lastFrame().size());
    // Comes last because the counters above still read the engine's last draw list.
    engine.Shutdown();
}

void BM_UiFrameNull(benchmark::State& state) {
    Engine engine{EngineOptions{.seed = 1}};
    RunFrames(state, engine);
}

void BM_UiFrameSoftware(benchmark::State& state) {
    SdlBackendOptions options;
    options.headless = true;
    SdlBackend sdl(options);
    // Declared after `sdl`, so the engine is destroyed first and the back end outlives it.
    Engine engine{EngineOptions{.seed = 1}};
    sdl.Install(engine);
    RunFrames(state, engine, &sdl.render());
}

// Sorts a copy, as the input is const. An even count gives the upper middle value (1, 2, 3, 4
// gives 3), and the input must not be empty.
double Median(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
}

} // namespace

BENCHMARK(BM_UiFrameNull)->Unit(benchmark::kMillisecond)->MinTime(bench::MinSeconds(1.0));
// This statistic works across repetitions, one value per run, whereas `median_ms` is taken over
// the frames within a run.
BENCHMARK(BM_UiFrameSoftware)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::MinSeconds(2.0))
    ->ComputeStatistics("median", Median);

int main(int argc, char** argv) {
    return bench::Main(argc, argv, 3);
}
