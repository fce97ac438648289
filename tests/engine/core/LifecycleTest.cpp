/*
 * Checks the engine core from outside: the order of component callbacks, deferred destroys and
 * scene loads, transforms, work posted from another thread, fixed steps and the life of modules.
 * The test components and modules append a line to a shared journal when they are called, so an
 * expected order is a plain list of strings. The fixture owns that journal, makes an Engine after
 * it and steps it by 1/60 s in Frame(). The journal pointer has to be set before a recorder or
 * module comes to life, as they follow it without a check.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Borrowed: the vector belongs to the running test, which must outlast the engine whose callbacks
// write to it.
std::vector<std::string>* gJournal = nullptr;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { gJournal->push_back(tag_ + ":" + what); }
    std::string tag_;
};

// Its exception leaves Update in the middle of the engine's walk, ahead of components that went
// live later.
class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

// Takes part in the late update alone.
class LateOnly : public Component {
public:
    explicit LateOnly(std::string tag) : tag_(std::move(tag)) {}

protected:
    void LateUpdate() override { gJournal->push_back(tag_ + ":LateUpdate"); }

private:
    std::string tag_;
};

// Overrides nothing and so never shows in the journal. It fills places between the recording
// components.
class Idle : public Component {};

struct CoreTest : ::testing::Test {
    std::vector<std::string> journal;
    // The initializer is here for its side effect. Members are built in declared order, so the
    // pointer is set after `journal` exists and before the engine is made. In teardown the engine
    // goes first, and callbacks it still runs find the vector alive.
    bool journalSet = (gJournal = &journal) != nullptr;
    Engine engine{EngineOptions{.seed = 1}};
    void Frame() { engine.Step(1.0 / 60.0); }
};

TEST_F(CoreTest, LifecycleRunsInOrderAndDestroyIsDeferred) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent when the object is active; Start waits for the
    // next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                                 "a:LateUpdate"}));
    journal.clear();
    // A Ref does not keep its object alive. It notices the end, and using it afterwards throws
    // instead of reading freed memory.
    Ref<GameObject> ref(go);
    GameObject::Destroy(go);
    EXPECT_TRUE(ref.alive()) << "destroy waits for the end of the frame";
    Frame();
    EXPECT_FALSE(ref.alive());
    EXPECT_THROW((void)ref->name(), DestroyedObjectError);
    // The doomed object still gets its updates in that frame; OnDisable and OnDestroy follow after
    // the late update.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

// Components without an update of their own drop out of that walk; the others keep being
// called each frame in the order they went live, also once some leave and come back.
TEST_F(CoreTest, UpdatesReachTheirComponentsInOrderAcrossIdleOnes) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>("a");
    for (int i = 0; i < 3; ++i) {
        GameObject::Create("idle")->AddComponent<Idle>();
    }
    auto* b = GameObject::Create("b");
    b->AddComponent<LateOnly>("b");
    GameObject::Create("idle")->AddComponent<Idle>();
    auto* c = GameObject::Create("c");
    c->AddComponent<Recorder>("c");
    // The first frame also holds the Start calls, so it is run here and cleared away before the
    // steady order is compared.
    Frame();
    const std::vector<std::string> everyFrame = {"a:Update", "c:Update", "a:LateUpdate",
                                                 "b:LateUpdate", "c:LateUpdate"};
    for (int frame = 0; frame < 3; ++frame) {
        journal.clear();
        Frame();
        EXPECT_EQ(journal, everyFrame) << "frame " << frame;
    }
    journal.clear();
    // Switching off acts at once, so OnDisable is written before the frame begins. The same goes
    // for Awake and OnEnable of the newcomer; its Start comes inside the frame.
    a->SetActive(false);
    auto* d = GameObject::Create("d");
    d->AddComponent<Recorder>("d");
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:OnDisable", "d:Awake", "d:OnEnable", "d:Start",
                                                 "c:Update", "d:Update", "b:LateUpdate",
                                                 "c:LateUpdate", "d:LateUpdate"}))
        << "the newcomer starts before the frame's walks";
    journal.clear();
    a->SetActive(true);
    GameObject::Destroy(c);
    Frame();
    // The order is that of going live, not of creation: `a` comes back behind `d`, without a
    // second Awake or Start. `c` has its last updates before it is taken down.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:OnEnable", "c:Update", "d:Update", "a:Update",
                                                 "b:LateUpdate", "c:LateUpdate", "d:LateUpdate",
                                                 "a:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"d:Update", "a:Update", "b:LateUpdate",
                                                 "d:LateUpdate", "a:LateUpdate"}));
}

// The child can be reached three ways here: by its own destroy, by that of its parent and by the
// shutdown. No frame runs in between, so all the requests are still waiting when the engine goes
// down.
TEST_F(CoreTest, DestroyThenShutdownInOneFrameRunsCallbacksOnce) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>("c");
    GameObject::Destroy(child);
    GameObject::Destroy(parent);
    engine.Shutdown();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:OnDestroy"), 1);
}

TEST_F(CoreTest, InactiveObjectsWaitForAwakeAndChildrenFollowParents) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    // A child made under an inactive parent is inactive in the hierarchy, so adding the component
    // calls nothing until the parent is switched on.
    auto* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "c:OnDisable");
    // The child's own switch was never touched. Its state in the hierarchy also depends on the
    // parent's, which is why the two answers differ.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    GameObject::Destroy(parent);
    Frame();
    EXPECT_EQ(journal.back(), "c:OnDestroy");
}

// The thrower went live first, so its exception comes before the recorder's turn. Two updates in
// two frames show that it ends neither that frame's walk nor later ones.
TEST_F(CoreTest, AThrowingBehaviourDoesNotStopOthers) {
    GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Recorder>("g");
    Frame();
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "g:Update"), 2);
}

TEST_F(CoreTest, ScenesReplaceObjectsButKeepPersistentOnes) {
    engine.scenes().Register("one", [](Scene&) {
        auto* keep = GameObject::Create("keep");
        keep->AddComponent<Recorder>("keep");
        GameObject::DontDestroyOnLoad(keep);
        GameObject::Create("drop")->AddComponent<Recorder>("drop");
    });
    engine.scenes().Register("two", [](Scene&) { GameObject::Create("fresh"); });
    // LoadSceneNow builds the scene inside the call, so its objects exist on the next line.
    // LoadScene only leaves a request for the coming frame.
    engine.scenes().LoadSceneNow("one");
    engine.scenes().LoadScene("two");
    EXPECT_NE(GameObject::Find("drop"), nullptr) << "loading waits for the end of the frame";
    Frame();
    EXPECT_EQ(GameObject::Find("drop"), nullptr);
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
    // Objects dropped by a scene change get their OnDestroy like those destroyed one by one.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "drop:OnDestroy"), journal.end());
}

TEST_F(CoreTest, ReparentingKeepsWorldPosition) {
    auto* a = GameObject::Create("a");
    a->transform().SetLocalPosition({10, 20, 0});
    a->transform().SetLocalScale({2, 2, 1});
    auto* b = GameObject::Create("b");
    // With the parent at (10, 20) and scaled by 2, the local x must become (30 - 10) / 2 = 10 for
    // the world position to stay.
    b->transform().SetPosition({30, 40, 0});
    b->transform().SetParent(&a->transform());
    EXPECT_FLOAT_EQ(b->transform().position().x, 30);
    EXPECT_FLOAT_EQ(b->transform().position().y, 40);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 10);
    EXPECT_EQ(a->transform().Find("b"), &b->transform());
    EXPECT_EQ(b->path(), "a/b");
}

TEST_F(CoreTest, RectTransformAnchorsInParentRect) {
    auto* root = GameObject::CreateUI("Canvas");
    // The stretched root takes the whole screen, which the numbers below put at 720 by 1280.
    root->GetComponent<RectTransform>()->Stretch();
    auto* panel = GameObject::CreateUI("Panel", &root->transform());
    auto* rt = panel->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1}); // top-right corner
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({100, 50});
    rt->SetAnchoredPosition({-10, -10});
    // Anchor and pivot are both the top right corner, so the panel's own corner lies at the offset
    // from it: 720 - 10 = 710 and 1280 - 10 = 1270.
    Rect r = rt->worldRect();
    EXPECT_FLOAT_EQ(r.xMax(), 710);
    EXPECT_FLOAT_EQ(r.yMax(), 1270);
    EXPECT_FLOAT_EQ(r.width, 100);

    auto* fill = GameObject::CreateUI("Fill", &panel->transform());
    // An inset of 5 on each side leaves 100 - 10 = 90 by 50 - 10 = 40.
    fill->GetComponent<RectTransform>()->Stretch({5, 5}, {-5, -5});
    EXPECT_EQ(fill->GetComponent<RectTransform>()->size(), Vec2(90, 40));
}

TEST_F(CoreTest, PostedWorkRunsOnTheMainThreadNextFrame) {
    bool ran = false;
    bool onMain = false;
    std::thread worker([&] {
        MainThread::Post([&] {
            ran = true;
            onMain = MainThread::IsMainThread();
        });
    });
    // Joined before the check, so the work has certainly been posted and `ran` is false because it
    // waits for a frame. The lambdas hold references to locals of this test, so the frame must run
    // before they go out of scope.
    worker.join();
    EXPECT_FALSE(ran);
    Frame();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onMain);
}

TEST_F(CoreTest, FixedStepsFollowGameTime) {
    int fixed = 0;
    auto hook = engine.AddHook(Engine::Phase::FixedUpdate, [&] { ++fixed; });
    // 60 frames of 1/60 s make one second. The tolerance of one step allows for rounding at the
    // edge of the last step.
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_NEAR(fixed, 50, 1); // one second at 0.02 s per step
    // A scale of 0 stops game time, and with it the fixed steps, though frames still run.
    engine.time().timeScale = 0;
    fixed = 0;
    Frame();
    EXPECT_EQ(fixed, 0);
}

} // namespace

namespace {

struct FirstModule : EngineModule {
    explicit FirstModule(Engine&) { gJournal->push_back("made first"); }
    ~FirstModule() override { gJournal->push_back("gone first"); }
};
struct SecondModule : EngineModule {
    // The default id lets Module make this type from the engine alone, while AddModule can pass a
    // value of its own.
    explicit SecondModule(Engine&, int id = 0) {
        gJournal->push_back("made second " + std::to_string(id));
    }
    ~SecondModule() override { gJournal->push_back("gone second"); }
};

} // namespace

// Module makes a missing module until SealModules is called; after that it throws for one not yet
// made, FindModule gives null, and AddModule is the way left to make it.
TEST(EngineModules, MadeOnFirstUseUntilSealedThenOnlyExplicitlyAndGoneInReverse) {
    std::vector<std::string> journal;
    gJournal = &journal;
    {
        // The inner scope ends the engine before the journal is compared, so the destructor lines
        // are in it.
        Engine engine;
        auto& first = engine.Module<FirstModule>();
        EXPECT_EQ(&engine.Module<FirstModule>(), &first) << "asked again, the same one";
        engine.SealModules();
        EXPECT_EQ(&engine.Module<FirstModule>(), &first) << "a made module still answers";
        EXPECT_THROW(engine.Module<SecondModule>(), std::logic_error);
        EXPECT_EQ(engine.FindModule<SecondModule>(), nullptr);
        engine.AddModule<SecondModule>(2);
        EXPECT_THROW(engine.AddModule<SecondModule>(3), std::logic_error) << "made twice";
    }
    gJournal = nullptr;
    // Neither "made second 0" nor "made second 3" is in the list: a refused call throws before it
    // constructs a module.
    EXPECT_EQ(journal, (std::vector<std::string>{"made first", "made second 2", "gone second",
                                                 "gone first"}));
}
