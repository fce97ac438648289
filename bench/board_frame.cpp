// One frame of the board screen: all 63 cells holding an item, one item being dragged across
// the board by the pointer, and the HUD's counters, updated and drawn by the software renderer
// at 720x1280 under SDL's dummy video driver. In the same run, two floors: the frame's own
// textures drawn at the same sizes straight through SDL's software renderer (`sdl_floor_ms`),
// and the bare replay of its draw list that every frame benchmark measures against
// (`floor_ms`, bench/BareReplay.h). Aims: at most 1.3 times the floor, and a median under 2 ms;
// `differ_pct` is the share of pixels where the floor's picture is not the engine's (at most 1).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BareReplay.h"
#include "bench/BenchRun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderBackend.h"
#include "engine/testing/PlayerView.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/InGameMain.h"
#include "game/data/GameEvents.h"
#include "game/data/InGameData.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/art/GameArt.h"
#include "game/data/tables/GameTables.h"
#include "game/root/GameController.h"
#include "game/root/GameEntry.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

using namespace engine;

namespace {

// Forwards to the SDL renderer and keeps every texture's pixels, so the floor can draw the very
// same pictures.
class RecordingBackend : public IRenderBackend {
public:
    explicit RecordingBackend(SdlRenderBackend& sdl) : sdl_(sdl) {}
    uint32_t CreateTexture(const Bitmap& bitmap) override {
        uint32_t id = sdl_.CreateTexture(bitmap);
        bitmaps[id] = bitmap;
        return id;
    }
    void UpdateTexture(uint32_t id, const Bitmap& bitmap) override {
        sdl_.UpdateTexture(id, bitmap);
        bitmaps[id] = bitmap;
    }
    void DestroyTexture(uint32_t id) override {
        sdl_.DestroyTexture(id);
        bitmaps.erase(id);
    }
    void Draw(const DrawList& list, Color clear) override { sdl_.Draw(list, clear); }
    void Present() override { sdl_.Present(); }
    Bitmap ReadPixels() override { return sdl_.ReadPixels(); }
    IFontBackend& fonts() override { return sdl_.fonts(); }
    bool LoadImage(const std::filesystem::path& file, Bitmap& out) override {
        return sdl_.LoadImage(file, out);
    }
    bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file) override {
        return sdl_.SavePng(bitmap, file);
    }

    std::map<uint32_t, Bitmap> bitmaps;

private:
    SdlRenderBackend& sdl_;
};

// The HUD's top bar as the board screen shows it: level, energy, gold, diamonds and stars,
// each an icon and a live number.
void BuildHud() {
    auto* root = GameObject::CreateUI("Hud");
    root->AddComponent<Canvas>()->SetSortingOrder(10);
    auto* bar = game::UIFactory::Rect("top", &root->transform(), {700, 110}, {0, -70}, {0.5f, 1.f});
    game::UIFactory::Panel(bar, Color::FromRgba8(0xFF, 0xF6, 0xE3));
    const char* icons[] = {"Img/GameItem/Exp", "Img/GameItem/Energy", "Img/GameItem/Gold",
                           "Img/GameItem/Dia", "Img/GameItem/Star"};
    for (int i = 0; i < 5; ++i) {
        float x = -280 + 140 * static_cast<float>(i);
        auto* icon = game::UIFactory::Rect("icon", &bar->transform(), {56, 56}, {x - 30, 0});
        game::UIFactory::Panel(icon, Color::White(), icons[i]);
        game::UIFactory::Label("txt", &bar->transform(), {90, 50}, {x + 30, 0}, "", 26)
            ->SetText(std::to_string(1200 + 37 * i));
    }
}

// Every cell of the board holds an item, chains and levels mixed.
void FillBoard(game::BoardController& board) {
    const int groups[] = {1, 2, 3, 4, 5, 6, 7, 8, 200, 501};
    int n = 0;
    board.ForEachCell([&](game::BoardCellBehaviour& cell) {
        cell.RemoveItem();
        cell.SetLock(false, true, 0);
        if (cell.Y() == 0) {
            cell.SetAddedBoardLock(false);
        }
        int group = groups[n % 10];
        int value = 1 + (n / 10 + n) % 5;
        board.GenerateItemOnCell(cell.X(), cell.Y(), group, value, true);
        ++n;
    });
}

struct FloorCommand {
    SDL_Texture* texture = nullptr;
    SDL_Rect dest{};
    SDL_Color tint{};
    bool clipped = false;
    SDL_Rect clip{};
};

// The floor: the last frame's draws through SDL's own software renderer, each texture made
// once at its drawn size.
double MeasureFloor(const DrawList& frame, const std::map<uint32_t, Bitmap>& bitmaps, int rounds) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::vector<FloorCommand> commands;
    std::vector<SDL_Texture*> made;
    for (const auto& c : frame.commands()) {
        FloorCommand f;
        f.dest = {static_cast<int>(std::lround(c.dest.x)), static_cast<int>(std::lround(c.dest.y)),
                  static_cast<int>(std::lround(c.dest.width)),
                  static_cast<int>(std::lround(c.dest.height))};
        f.tint = {static_cast<Uint8>(c.tint.r * 255), static_cast<Uint8>(c.tint.g * 255),
                  static_cast<Uint8>(c.tint.b * 255), static_cast<Uint8>(c.tint.a * 255)};
        f.clipped = c.clipped;
        f.clip = {static_cast<int>(c.clip.x), static_cast<int>(c.clip.y),
                  static_cast<int>(c.clip.width), static_cast<int>(c.clip.height)};
        if (c.texture != nullptr) {
            auto it = bitmaps.find(c.texture->id());
            if (it == bitmaps.end() || f.dest.w <= 0 || f.dest.h <= 0) {
                continue;
            }
            // The picture's source part, scaled once to the drawn size.
            const Bitmap& b = it->second;
            SDL_Surface* source =
                SDL_CreateRGBSurfaceWithFormat(0, b.width, b.height, 32, SDL_PIXELFORMAT_RGBA8888);
            for (int y = 0; y < b.height; ++y) {
                std::memcpy(static_cast<uint8_t*>(source->pixels) + y * source->pitch,
                            &b.pixels[static_cast<size_t>(y) * b.width], b.width * 4u);
            }
            SDL_Rect src{static_cast<int>(c.source.x), static_cast<int>(c.source.y),
                         static_cast<int>(c.source.width), static_cast<int>(c.source.height)};
            SDL_Surface* sized =
                SDL_CreateRGBSurfaceWithFormat(0, f.dest.w, f.dest.h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_Rect all{0, 0, f.dest.w, f.dest.h};
            SDL_BlitScaled(source, &src, sized, &all);
            f.texture = SDL_CreateTextureFromSurface(renderer, sized);
            SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(f.texture, f.tint.r, f.tint.g, f.tint.b);
            SDL_SetTextureAlphaMod(f.texture, f.tint.a);
            SDL_FreeSurface(sized);
            SDL_FreeSurface(source);
            made.push_back(f.texture);
        }
        commands.push_back(f);
    }
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer, 0x2b, 0x2f, 0x3a, 255);
        SDL_RenderClear(renderer);
        for (const auto& f : commands) {
            SDL_RenderSetClipRect(renderer, f.clipped ? &f.clip : nullptr);
            if (f.texture != nullptr) {
                SDL_RenderCopy(renderer, f.texture, nullptr, &f.dest);
            } else {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, f.tint.r, f.tint.g, f.tint.b, f.tint.a);
                SDL_RenderFillRect(renderer, &f.dest);
            }
        }
        SDL_RenderPresent(renderer);
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    for (auto* t : made) {
        SDL_DestroyTexture(t);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_BoardFrame(benchmark::State& state) {
    SdlBackendOptions options;
    options.headless = true;
    SdlBackend sdl(options);
    engine::testing::TempDir dir;
    // Made before the engine, so that it outlives every texture the engine lets go of.
    RecordingBackend recorder(sdl.render());
    {
        Engine engine{
            EngineOptions{.dataDir = dir.path, .assetsDir = Engine::SourceAssetsDir(), .seed = 1}};
        sdl.Install(engine);
        RenderModule::Get().SetBackend(&recorder);
        game::GameEntry::MakeRun(engine);
        game::GameArt::RegisterPlaceholderArt(game::GameTables::Get());
        game::UserAPI::LoadAllData();
        game::InGameMain* board = nullptr;
        engine.scenes().Register("Board", [&board](Scene&) {
            auto* views = game::UIViews::Build();
            auto* root = GameObject::Create("GameMain");
            auto* controller = root->AddComponent<game::GameController>();
            root->AddComponent<game::UserController>();
            auto* boardRoot = GameObject::Create("InGameMain");
            board = boardRoot->AddComponent<game::InGameMain>();
            controller->InitGameController(board, nullptr, views).Forget();
            BuildHud();
        });
        engine.scenes().LoadSceneNow("Board");
        engine.Step(1.0 / 60);
        FillBoard(board->Ctr());
        for (int i = 0; i < 3; ++i) {
            engine.Step(1.0 / 60);
        }
        // One item held and moved in a circle over the board, a frame at a time.
        auto* held = board->Ctr().GetCell(3, 5);
        Vec2 centre = testing::PlayerView::ScreenPoint(held->gameObject());
        auto& input = Input::Get();
        input.PointerDown(centre);
        engine.Step(1.0 / 60);
        int frame = 0;
        auto moveOn = [&] {
            float a = static_cast<float>(frame++) * 0.05f;
            input.PointerMove({centre.x + 160 * std::cos(a), centre.y + 220 * std::sin(a)});
        };
        for (int i = 0; i < 5; ++i) {
            moveOn();
            engine.Step(1.0 / 60);
        }
        SdlRenderBackend& render = sdl.render();
        bench::BareReplay replay(render.width(), render.height(),
                                 [&render](uint32_t id) { return render.softwareImage(id); });
        std::vector<double> frames;
        std::vector<double> replays;
        for (auto _ : state) {
            moveOn();
            auto t0 = std::chrono::steady_clock::now();
            engine.Step(1.0 / 60);
            auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            state.PauseTiming();
            const DrawList& list = RenderModule::Get().lastFrame();
            replay.Prepare(list);
            replays.push_back(replay.Draw(list, 0x2b2f3a));
            state.ResumeTiming();
        }
        bench::CheckPicture(state, replay, render.ReadPixels());
        std::sort(frames.begin(), frames.end());
        std::sort(replays.begin(), replays.end());
        double median = frames[frames.size() / 2];
        double floor = replays[replays.size() / 2];
        double sdlFloor = MeasureFloor(RenderModule::Get().lastFrame(), recorder.bitmaps,
                                       std::max<int>(30, static_cast<int>(frames.size())));
        state.counters["median_ms"] = median;
        state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
        state.counters["floor_ms"] = floor;
        state.counters["ratio"] = median / floor;
        state.counters["sdl_floor_ms"] = sdlFloor;
        state.counters["sdl_ratio"] = median / sdlFloor;
        state.counters["draws"] = static_cast<double>(RenderModule::Get().lastFrame().size());
        engine.Shutdown();
    }
}

} // namespace

// Repetitions (3 unless --benchmark_repetitions says otherwise) report the median of the
// runs; each run reports its own per-frame median.
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->MinTime(bench::MinSeconds(2.0));

int main(int argc, char** argv) {
    return bench::Main(argc, argv, 3);
}
