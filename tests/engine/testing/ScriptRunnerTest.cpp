/*
 * Runs short play scripts against an engine stepped in fixed frames and checks what they did to
 * the scene, the input and the clock. Run takes a script's text, returns a result code and leaves
 * a message in runner.error(); the tests then look at probe components, frame counts, the log or
 * saved files. Commands look up their objects by path, so the scene has to be built before the
 * script runs. The probes poll Input in Update, so they notice a touch when a frame is stepped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/testing/TempDir.h"
#include "engine/time/ClockModule.h"
#include "engine/time/DeviceClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::testing::ScriptRunner;

namespace {

// A button as far as the pointer is concerned: a click is a press and a release inside it.
class PressProbe : public Component {
public:
    int clicks = 0;
    bool pressedHere = false;
    bool releasedHere = false;
    int heldMoves = 0;

protected:
    // The press frame stores the position and takes the first branch, so heldMoves counts the
    // later frames in which the held pointer moved, however far. The release is checked
    // separately. Both flags describe the latest press and release, inside the rect or not.
    void Update() override {
        Input& in = Input::Get();
        Rect r = GetComponent<RectTransform>()->worldRect();
        Vec2 p = in.mousePosition();
        if (in.GetMouseButtonDown()) {
            pressedHere = r.Contains(p);
            last_ = p;
        } else if (in.GetMouseButton() && !(p == last_)) {
            ++heldMoves;
            last_ = p;
        }
        if (in.GetMouseButtonUp()) {
            releasedHere = r.Contains(p);
            if (pressedHere && releasedHere) {
                ++clicks;
            }
        }
    }

private:
    Vec2 last_;
};

class BackProbe : public Component {
public:
    int backs = 0;
    std::vector<bool> pauses;

protected:
    void Update() override { backs += Input::Get().GetKeyDown(KeyCode::Back) ? 1 : 0; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// A back end whose last frame is a small solid image, noting where it was asked to save it.
class FrameBackend : public NullRenderBackend {
public:
    std::vector<std::filesystem::path> saved;
    Bitmap ReadPixels() override { return Bitmap(4, 2, 0x336699ff); }
    bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file) override {
        saved.push_back(file);
        return bitmap.width == 4 && bitmap.height == 2;
    }
};

struct ScriptTest : ::testing::Test {
    // A folder of its own: runs of the suite in other build folders go on at the same time.
    engine::testing::TempDir temp;
    // Members are built in this order and destroyed in reverse. The engine takes dir and the
    // runner takes the engine, so neither may move above what it uses, and the folder outlives
    // both.
    std::filesystem::path dir = temp.path;
    Engine engine{EngineOptions{.dataDir = dir, .seed = 1}};
    ScriptRunner runner{engine};

    // A UI object of 100x100 whose centre sits at the given screen point.
    static GameObject* Box(const std::string& name, Vec2 centre, Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateUI(name, parent);
        auto* rect = go->GetComponent<RectTransform>();
        // Both anchors sit in the parent's corner, so the size delta is the full size and the
        // position counts from that corner.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta({100, 100});
        // Turns the screen point into an offset from the parent's lower left corner: a centre of
        // (360, 600) in a box whose corner is at (310, 550) becomes (50, 50). It is worked out
        // once, so the parent needs its final place first.
        Vec2 parentOrigin = parent ? parent->rectTransform()->worldRect().min() : Vec2{};
        rect->SetAnchoredPosition(centre - parentOrigin);
        return go;
    }

    int Run(const std::string& text) { return runner.RunText(text, dir, "play.txt"); }
};

TEST_F(ScriptTest, TapAndDragReachTheObjectsUnderThePointer) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->GetComponent<RectTransform>()->Stretch();
    auto* ok = Box("btnOk", {160, 940}, &canvas->transform())->AddComponent<PressProbe>();
    auto* other = Box("btnOther", {560, 940}, &canvas->transform())->AddComponent<PressProbe>();
    auto* slot = Box("slot", {360, 200}, &canvas->transform())->AddComponent<PressProbe>();

    // Canvas/btnOk is a path from the root, while //btnOk further down finds the same object
    // without naming its parent.
    EXPECT_EQ(Run("tap Canvas/btnOk\n"), ScriptRunner::kSuccess) << runner.error();
    EXPECT_EQ(ok->clicks, 1);
    EXPECT_EQ(other->clicks, 0);

    ASSERT_TRUE(runner.driver().Press("Canvas/btnOk"));
    runner.driver().Frames(30);
    EXPECT_EQ(ok->clicks, 1) << "still held";
    ASSERT_TRUE(runner.driver().Release("//btnOk"));
    runner.driver().Frames(1);
    EXPECT_EQ(ok->clicks, 2) << "a long press is a click too";
    EXPECT_FALSE(runner.driver().Press("Canvas/none"));

    // The point half way between (560, 940) and (360, 200) is (460, 570), outside both boxes. slot
    // sees the release but not the press, so it counts no click.
    EXPECT_EQ(Run("drag //btnOther //slot\n"), ScriptRunner::kSuccess) << runner.error();
    EXPECT_TRUE(other->pressedHere);
    EXPECT_FALSE(other->releasedHere);
    EXPECT_TRUE(slot->releasedHere);
    EXPECT_EQ(other->heldMoves, 2) << "half way, then onto the target";
    EXPECT_EQ(slot->clicks, 0);
}

TEST_F(ScriptTest, ATapAndADragStepOnlyTheFramesTheirTouchesNeed) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->GetComponent<RectTransform>()->Stretch();
    Box("from", {160, 940}, &canvas->transform());
    Box("to", {560, 940}, &canvas->transform());
    struct Case {
        const char* script;
        int64_t frames;
    };
    // A tap takes one frame down and one up. A drag takes four: press, half way, target, release.
    for (const Case& c : {Case{"tap //from\n", 2}, Case{"drag //from //to\n", 4}}) {
        int64_t before = engine.time().frameCount;
        ASSERT_EQ(Run(c.script), ScriptRunner::kSuccess) << runner.error();
        EXPECT_EQ(engine.time().frameCount - before, c.frames) << c.script;
    }
}

TEST_F(ScriptTest, ScriptedTapsClickUiButtonsAndDragsDoNot) {
    GameObject* root = GameObject::CreateUI("Canvas");
    root->GetComponent<RectTransform>()->Stretch();
    root->AddComponent<Canvas>();
    GameObject* buy = Box("btnBuy", {360, 400}, &root->transform());
    buy->AddComponent<Image>();
    int clicks = 0;
    Subscription onClick = buy->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    Box("elsewhere", {360, 1000}, &root->transform());

    ASSERT_EQ(Run("frames 1\ntap Canvas/btnBuy\n"), ScriptRunner::kSuccess) << runner.error();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(Run("drag //btnBuy //elsewhere\n"), ScriptRunner::kSuccess) << runner.error();
    EXPECT_EQ(clicks, 1) << "a press that leaves the button is no click";
}

TEST_F(ScriptTest, BackKeyPauseAndResumeReachTheGame) {
    auto* probe = GameObject::Create("probe")->AddComponent<BackProbe>();
    // The comment and the blank line are skipped. Several frames may pass, yet backs is 1, because
    // GetKeyDown holds for the frame of the press and not for later ones.
    EXPECT_EQ(Run("# the phone's keys\n\nkey back\npause\nresume\nframes 2\n"),
              ScriptRunner::kSuccess)
        << runner.error();
    EXPECT_EQ(probe->backs, 1);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(ScriptTest, TypedTextGoesIntoTheFieldTheTapFocused) {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->GetComponent<RectTransform>()->Stretch();
    root->AddComponent<Canvas>();
    GameObject* box = Box("inputItem", {360, 600}, &root->transform());
    box->AddComponent<Image>();
    auto* label = Box("txtInput", {360, 600}, &box->transform())->AddComponent<Text>();
    auto* field = box->AddComponent<InputField>();
    field->SetTextComponent(label);
    // The quotes keep 20202 1 together as one argument. Typing without a focused field is no
    // error: the script goes on and the text is lost.
    ASSERT_EQ(Run("frames 1\ntype ignored\ntap //inputItem\ntype \"20202 1\"\n"),
              ScriptRunner::kSuccess)
        << runner.error();
    EXPECT_EQ(field->text(), "20202 1") << "text typed before the tap has no field to go to";
    EXPECT_EQ(Run("type\n"), ScriptRunner::kMalformed);
}

TEST_F(ScriptTest, WaitRunsWholeFramesOfFixedLength) {
    struct Case {
        const char* seconds;
        int frames;
    };
    // A wait is rounded up to whole frames: 0.01 s is 0.6 of a frame and takes 1, while 2.25 s is
    // exactly 135.
    for (Case c :
         {Case{"0", 0}, Case{"0.01", 1}, Case{"0.5", 30}, Case{"1", 60}, Case{"2.25", 135}}) {
        int64_t before = engine.time().frameCount;
        double timeBefore = engine.time().time;
        ASSERT_EQ(Run(std::string("wait ") + c.seconds), ScriptRunner::kSuccess) << runner.error();
        EXPECT_EQ(engine.time().frameCount - before, c.frames) << c.seconds;
        EXPECT_NEAR(engine.time().time - timeBefore, c.frames / 60.0, 1e-4) << c.seconds;
    }
}

TEST_F(ScriptTest, TheDeviceClockMovesWithFramesAndJumpsOnRequest) {
    // One minute before midnight, so the first jump also crosses into the next day.
    DateTime start(2026, 3, 1, 23, 59, 0, DateTimeKind::Utc);
    engine.Module<ClockModule>().UseManualClock(start);
    double gameTime = engine.time().time;
    // A clock value is a jump from the current time, with or without a plus sign. 3600 - 60 + 90
    // makes 3630 s, the wait adds 1 s and the 30 frames add 0.5 s: 1 h 0 min 31.5 s in all.
    ASSERT_EQ(Run("clock +3600\nwait 1\nclock -60\nclock 90\nframes 30\n"), ScriptRunner::kSuccess)
        << runner.error();
    EXPECT_EQ(DeviceClock::UtcNow() - start, TimeSpan(0, 1, 0, 31, 500));
    EXPECT_NEAR(engine.time().time - gameTime, 1.5, 1e-4) << "a clock jump is not game time";
}

TEST_F(ScriptTest, FailedExpectationsNameTheLineAndWhatWasFound) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject::Create("shown", &panel->transform());
    GameObject::Create("hidden", &panel->transform())->SetActive(false);
    GameObject::Create("away", &panel->transform())->transform().SetPosition({-50, 100, 0});
    // The quotes in this text show that a script can escape them and that messages print them
    // escaped again. A bare Hello does not match, since the whole text is compared.
    GameObject::CreateUI("title", &panel->transform())
        ->AddComponent<Text>()
        ->SetText("Hello \"you\"");
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c : {
             Case{"expect Panel/shown active\nexpect Panel/hidden active\n",
                  "play.txt:2: expect Panel/hidden active: found it inactive"},
             Case{"frames 1\n\n# next\nexpect Panel/shown inactive\n",
                  "play.txt:4: expect Panel/shown inactive: found it active"},
             Case{"expect Panel/missing active\n", "play.txt:1: expect Panel/missing active: no "
                                                   "object at Panel/missing"},
             Case{"tap Panel/nowhere\n",
                  "play.txt:1: tap Panel/nowhere: no object at Panel/nowhere"},
             Case{"tap Panel/hidden\n", "play.txt:1: tap Panel/hidden: Panel/hidden is inactive"},
             Case{"drag Panel/shown //gone\n", "no object at //gone"},
             Case{"drag Panel/shown Panel/away\n", "Panel/away is off the screen at (-50, 100)"},
             Case{"expect Panel/shown text \"Hi\"\n", "found no text on it"},
             Case{"expect //title text \"Hello \\\"you\\\"\"\nexpect //title text Hello\n",
                  "play.txt:2: expect //title text Hello: found text \"Hello \\\"you\\\"\""},
         }) {
        LogCapture log;
        EXPECT_EQ(Run(c.script), ScriptRunner::kFailed) << c.script;
        EXPECT_NE(runner.error().find(c.message), std::string::npos)
            << runner.error() << "\nwanted: " << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.script;
    }
}

TEST_F(ScriptTest, MalformedLinesStopTheScriptBeforeItRuns) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // 1e300 is a readable number, yet it is refused with the same reason as 1h, so clock limits
    // the size as well as the form.
    for (Case c : {
             Case{"jump", "unknown command"},
             Case{"frames", "frames takes 1 argument"},
             Case{"frames -3", "whole number"},
             Case{"frames 2.5", "whole number"},
             Case{"wait -1", "not negative"},
             Case{"wait soon", "not negative"},
             Case{"clock 1h", "clock needs seconds"},
             Case{"clock +1e300", "clock needs seconds"},
             Case{"key enter", "the only key is back"},
             Case{"pause now", "pause takes 0 arguments"},
             Case{"expect Panel visible", "expect takes"},
             Case{"expect Panel text", "expect takes"},
             Case{"tap \"Canvas/btn", "a quote is not closed"},
             Case{"tap \"\"", "an argument is empty"},
         }) {
        int64_t before = engine.time().frameCount;
        EXPECT_EQ(Run(std::string("frames 3\n") + c.line + "\n"), ScriptRunner::kMalformed)
            << c.line;
        EXPECT_NE(runner.error().find("play.txt:2: malformed line"), std::string::npos)
            << runner.error();
        EXPECT_NE(runner.error().find(c.reason), std::string::npos) << runner.error();
        EXPECT_EQ(engine.time().frameCount, before) << "nothing runs before the check: " << c.line;
    }
    EXPECT_EQ(runner.Run(dir / "absent.txt"), ScriptRunner::kMalformed);
    EXPECT_EQ(runner.Run(dir), ScriptRunner::kMalformed) << "a folder is not a script";
}

TEST_F(ScriptTest, ScreenshotsSaveTheLastFrameAndFailWithoutOne) {
    // No back end is set yet, so there is no frame to save. The script itself is well formed,
    // hence kFailed and not kMalformed.
    EXPECT_EQ(Run("screenshot shots/empty.png\n"), ScriptRunner::kFailed);
    EXPECT_NE(runner.error().find("play.txt:1: screenshot shots/empty.png: cannot save"),
              std::string::npos)
        << runner.error();

    FrameBackend backend;
    RenderModule::Get().SetBackend(&backend);
    EXPECT_EQ(Run("frames 1\nscreenshot shots/first.png\n"), ScriptRunner::kSuccess)
        << runner.error();
    EXPECT_EQ(backend.saved, (std::vector<std::filesystem::path>{dir / "shots" / "first.png"}));
    // FrameBackend writes nothing to disk, so the folder comes from the screenshot command itself.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));
    // backend is a local and is destroyed before the fixture's engine, so the module has to let go
    // of it here.
    RenderModule::Get().SetBackend(nullptr);
}

// A headless run draws no frame nobody sees; a screenshot draws the one it keeps.
TEST_F(ScriptTest, WithoutDrawingEveryFrameOnlyAScreenshotDraws) {
    struct CountingBackend : FrameBackend {
        int draws = 0;
        void Draw(const DrawList& list, Color clear) override { ++draws; }
    } backend;
    RenderModule::Get().SetBackend(&backend);
    RenderModule::Get().SetDrawEveryFrame(false);
    EXPECT_EQ(Run("frames 30\n"), ScriptRunner::kSuccess) << runner.error();
    EXPECT_EQ(backend.draws, 0);
    // Neither the two frames before the screenshot nor the two after it are drawn; the single draw
    // belongs to the screenshot.
    EXPECT_EQ(Run("frames 2\nscreenshot shot.png\nframes 2\n"), ScriptRunner::kSuccess)
        << runner.error();
    EXPECT_EQ(backend.draws, 1);
    EXPECT_EQ(backend.saved, (std::vector<std::filesystem::path>{dir / "shot.png"}));
    RenderModule::Get().SetDrawEveryFrame(true);
    EXPECT_EQ(Run("frames 3\n"), ScriptRunner::kSuccess) << runner.error();
    EXPECT_EQ(backend.draws, 4);
    RenderModule::Get().SetBackend(nullptr);
}

TEST_F(ScriptTest, QuitEndsTheScriptAsThePlayerWould) {
    // The scene has no object called nothing, so the expect would fail if it ran. Success shows
    // that quit ends the script before it.
    EXPECT_EQ(Run("frames 2 # a comment after a command\nquit\nexpect nothing active\n"),
              ScriptRunner::kSuccess)
        << runner.error();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.time().frameCount, 2);
    EXPECT_EQ(Run("frames 5\n"), ScriptRunner::kSuccess);
    EXPECT_EQ(engine.time().frameCount, 2) << "no frames run once the game is quitting";
}

TEST_F(ScriptTest, DumpDescribesTheSceneFromTheScriptsFolder) {
    // The scene is registered as a function that builds it, and LoadSceneNow has it built at once.
    // Keeper is added afterwards and set to outlive scene changes, so the dump has to cover both
    // kinds of object.
    engine.scenes().Register("Tiny", [](Scene&) {
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->GetComponent<RectTransform>()->Stretch();
        Box("btnOk", {160, 940}, &canvas->transform())->AddComponent<Text>()->SetText("OK");
        GameObject::Create("hiddenThing", &canvas->transform())->SetActive(false);
    });
    engine.scenes().LoadSceneNow("Tiny");
    GameObject* kept = GameObject::Create("Keeper");
    kept->transform().SetPosition({30, 40, 0});
    GameObject::DontDestroyOnLoad(kept);
    runner.driver().SetScreensProvider([] { return std::vector<std::string>{"Main", "Shop"}; });

    std::filesystem::create_directories(dir / "scripts");
    // The temporary stream closes at the end of this statement, so the file is complete when Run
    // opens it.
    std::ofstream(dir / "scripts" / "dump.txt") << "frames 3\ndump out/scene.json\n";
    ASSERT_EQ(runner.Run(dir / "scripts" / "dump.txt"), ScriptRunner::kSuccess) << runner.error();

    std::ifstream in(dir / "scripts" / "out" / "scene.json");
    ASSERT_TRUE(in) << "relative files sit next to the script";
    // Ordered JSON keeps the keys as they stand in the file, so the comparison below checks their
    // order too.
    nlohmann::ordered_json dump = nlohmann::ordered_json::parse(in);
    std::vector<std::string> keys;
    for (auto& [key, value] : dump.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "frame", "screens", "objects", "state"}));
    EXPECT_EQ(dump["scene"], "Tiny");
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_EQ(dump["screens"], nlohmann::ordered_json({"Main", "Shop"}));
    // Rects are left, top, width and height from the top left of the 720x1280 screen, while
    // positions count upwards from the bottom. btnOk has its centre at (160, 940): left is 160 -
    // 50 = 110 and top is 1280 - 940 - 50 = 290. Keeper has no rect of its own and gives its point
    // with size 0, with 1280 - 40 = 1240 as top.
    nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"([
        {"path": "Canvas", "active": true, "text": null, "rect": [0, 0, 720, 1280]},
        {"path": "Canvas/btnOk", "active": true, "text": "OK", "rect": [110, 290, 100, 100]},
        {"path": "Canvas/hiddenThing", "active": false, "text": null, "rect": [360, 640, 0, 0]},
        {"path": "Keeper", "active": true, "text": null, "rect": [30, 1240, 0, 0]}
    ])");
    EXPECT_EQ(dump["objects"], expected) << dump["objects"].dump(1);
}

} // namespace
