/*
 * Runs the frame for the one engine of the process. Step advances the clocks, then runs posted
 * actions, fixed steps, starts, updates, hooks, destroys and scene changes in a fixed order.
 * Components sit in a live list and in one list per kind of update; leaving a list only blanks the
 * slot, so a walk in progress keeps its indexes, and the holes are closed afterwards. Destruction
 * is queued and carried out at the end of the frame. Other threads hand work over through Post,
 * which has its own lock.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
// Held while gCurrent is set or cleared and for the whole of MainThread::Post, so the engine
// cannot go away between the check there and the use.
std::mutex gCurrentMutex;

// Calls each live component, guarded; the list is taken first, so that one destroyed by an
// earlier one's call is passed over.
void CallEachLive(const std::vector<Component*>& components, const char* what,
                  const std::function<void(Component&)>& call) {
    std::vector<Ref<Component>> live;
    for (auto* c : components) {
        if (c) {
            live.emplace_back(c);
        }
    }
    for (auto& c : live) {
        if (c) {
            Engine::Guard(what, [&] { call(*c); });
        }
    }
}
} // namespace

Engine::Engine(EngineOptions options) : options_(options) {
    {
        std::lock_guard lock(gCurrentMutex);
        if (gCurrent) {
            throw std::logic_error("only one Engine may exist at a time");
        }
        gCurrent = this;
    }
    // The thread that builds the engine becomes the main thread that IsMainThread tests against.
    mainThread_ = std::this_thread::get_id();
    screen_.width = options.screenWidth;
    screen_.height = options.screenHeight;
    screen_.safeArea = Rect(0, 0, static_cast<float>(options.screenWidth),
                            static_cast<float>(options.screenHeight));
    time_.fixedDeltaTime = options.fixedDeltaTime;
    // A seed of 0 asks for one taken from the clock; any other value is used as given, which makes
    // the random sequence repeatable.
    seed_ =
        options.seed
            ? options.seed
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    random_.seed(seed_);
    scenes_ = std::make_unique<SceneManager>();
    if (options_.assetsDir.empty()) {
        options_.assetsDir = SourceAssetsDir();
    }
}

std::filesystem::path Engine::SourceAssetsDir() {
#ifdef QUILLORY_SOURCE_ASSETS
    return QUILLORY_SOURCE_ASSETS;
#else
    // This fallback is relative, so it depends on the working directory.
    return "assets";
#endif
}

Engine::~Engine() {
    // Comes first because the callbacks it triggers, such as OnDisable, may still need the
    // modules.
    Shutdown();
    // Modules go in reverse order of creation; scenes are already empty. Each leaves the
    // lookup table before it is destroyed, so a late lookup finds nothing rather than a corpse.
    while (!moduleOrder_.empty()) {
        auto last = std::move(moduleOrder_.back());
        moduleOrder_.pop_back();
        modules_.erase(last.first);
        last.second.reset();
    }
    modules_.clear();
    scenes_.reset();
    std::lock_guard lock(gCurrentMutex);
    // Cleared last, so that modules and scenes can still reach Current while they are being
    // destroyed.
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        throw std::logic_error("no Engine is running");
    }
    return *gCurrent;
}

Engine* Engine::TryCurrent() {
    return gCurrent;
}

Time& Time::Get() {
    return Engine::Current().time();
}
Screen& Screen::Get() {
    return Engine::Current().screen();
}

// An exception ends only the callback that threw it: it is logged here, and the caller goes on
// with the next one.
void Engine::Guard(const char* what, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Engine", "{} threw: {}", what, e.what());
    } catch (...) {
        Log::Error("Engine", "{} threw a non-standard exception", what);
    }
}

Subscription Engine::AddHook(Phase phase, std::function<void()> hook, int order) {
    auto& list = hooks_[phase];
    if (!list) {
        list = std::make_shared<std::vector<Hook>>();
    }
    uint64_t id = nextHookId_++;
    // Copy on write: a hook may add or remove hooks while the list runs.
    auto updated = std::make_shared<std::vector<Hook>>(*list);
    // upper_bound puts a hook behind those of equal order, so equals run in the order they were
    // added: a new 0 among 0, 0, 10 lands third.
    auto pos = std::upper_bound(updated->begin(), updated->end(), order,
                                [](int o, const Hook& h) { return o < h.order; });
    updated->insert(pos, Hook{order, id, std::move(hook)});
    list = updated;
    // Removal works on this engine's hook table, so it must run while the engine is alive. It also
    // swaps in a copy, leaving a running list untouched.
    return Subscription([this, phase, id] {
        auto& l = hooks_[phase];
        auto copy = std::make_shared<std::vector<Hook>>(*l);
        std::erase_if(*copy, [id](const Hook& h) { return h.id == id; });
        l = copy;
    });
}

void Engine::RunHooks(Phase phase) {
    auto it = hooks_.find(phase);
    if (it == hooks_.end() || !it->second) {
        return;
    }
    // Holding the pointer keeps this list alive when a hook replaces it. A hook added during the
    // run waits for the next one, and one removed during it is still called.
    auto snapshot = it->second;
    for (auto& h : *snapshot) {
        Guard("engine hook", h.fn);
    }
}

// Each component knows its slot in the live list and in the start list, so joining and leaving
// take the same time however many components there are (a large scene tears down in one pass).
void Engine::RegisterLive(Component* c) {
    c->liveSlot_ = live_.size();
    live_.push_back(c);
    for (int w = 0; w < Component::kWalks; ++w) {
        // Bit w matches the kIdle constants (1, 2, 4 for walks 0, 1, 2). A class already found
        // idle stays out of that walk when it is enabled again.
        if (!(c->idlePhases_ & (1 << w))) {
            c->walkSlot_[w] = walks_[w].size();
            walks_[w].push_back(c);
        }
    }
}

void Engine::UnregisterLive(Component* c) {
    // kNoSlot is the largest size_t, so it fails the range test, and comparing the pointer makes
    // sure the slot still belongs to this component.
    if (c->liveSlot_ < live_.size() && live_[c->liveSlot_] == c) {
        live_[c->liveSlot_] = nullptr; // compacted after the current walk
        ++liveHoles_;
    }
    c->liveSlot_ = Component::kNoSlot;
    for (int w = 0; w < Component::kWalks; ++w) {
        auto& list = walks_[w];
        if (c->walkSlot_[w] < list.size() && list[c->walkSlot_[w]] == c) {
            list[c->walkSlot_[w]] = nullptr;
            ++walkHoles_[w];
        }
        c->walkSlot_[w] = Component::kNoSlot;
    }
    if (c->startSlot_ < pendingStart_.size() && pendingStart_[c->startSlot_] == c) {
        // A component disabled before its Start loses its place here; Refresh schedules it again
        // when it is next enabled.
        pendingStart_[c->startSlot_] = nullptr;
    }
    c->startSlot_ = Component::kNoSlot;
}

void Engine::ScheduleStart(Component* c) {
    // Already queued, so a second entry is not made.
    if (c->startSlot_ < pendingStart_.size() && pendingStart_[c->startSlot_] == c) {
        return;
    }
    c->startSlot_ = pendingStart_.size();
    pendingStart_.push_back(c);
}

void Engine::CompactLive() {
    if (liveHoles_ == 0) {
        return;
    }
    size_t kept = 0;
    for (Component* c : live_) {
        if (c) {
            c->liveSlot_ = kept;
            // Writing into the list being read works because kept never passes the read position:
            // A, null, C becomes A, C, with the slot of C going from 2 to 1.
            live_[kept++] = c;
        }
    }
    live_.resize(kept);
    liveHoles_ = 0;
}

// Must not run while this walk is in progress, since it moves components to lower slots; Walk
// calls it after its loop.
void Engine::CompactWalk(int walk) {
    if (walkHoles_[walk] == 0) {
        return;
    }
    auto& list = walks_[walk];
    size_t kept = 0;
    for (Component* c : list) {
        if (c) {
            c->walkSlot_[walk] = kept;
            list[kept++] = c;
        }
    }
    list.resize(kept);
    walkHoles_[walk] = 0;
}

void Engine::ScheduleDestroy(GameObject* go) {
    pendingDestroyObjects_.push_back(go);
}

void Engine::ScheduleDestroy(Component* c) {
    pendingDestroyComponents_.push_back(c);
}

void Engine::Post(std::function<void()> action) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(action));
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        // Taking the whole batch lets the actions run without the lock. An action may therefore
        // call Post itself, and what it posts waits for the next frame.
        batch.swap(posted_);
    }
    for (auto& f : batch) {
        Guard("main-thread action", f);
    }
}

void Engine::RunStarts() {
    // A Start may enable further components, which queue up anew, so this repeats until none are
    // waiting.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            if (c) {
                // The batch has left pendingStart_, so the old index must go, or it could later be
                // matched against the new list.
                c->startSlot_ = Component::kNoSlot;
            }
        }
        for (Component* c : batch) {
            // An earlier Start in the batch may have disabled this component, so live_ is looked
            // at again.
            if (!c || c->started_ || !c->live_) {
                continue;
            }
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            Guard("Start", [c] { c->Start(); });
        }
    }
}

void Engine::Walk(int walk, void (*call)(Component&)) {
    auto& list = walks_[walk];
    const unsigned char idle = static_cast<unsigned char>(1 << walk);
    size_t n = list.size(); // behaviours enabled during the walk start next frame
    for (size_t i = 0; i < n; ++i) {
        // Read by index on each turn, because a call may enable components and make the vector
        // reallocate.
        Component* c = list[i];
        if (!c || !c->started_) {
            continue;
        }
        try {
            call(*c);
        } catch (const std::exception& e) {
            Log::Error("Engine", "{} threw in an update: {}", c->name(), e.what());
        } catch (...) {
            Log::Error("Engine", "{} threw in an update", c->name());
        }
        // The base's empty callback ran: its class has nothing to do in this walk.
        // Looked at only while it holds its slot: a component destroyed by its own call has left.
        if (i < list.size() && list[i] == c && (c->idlePhases_ & idle)) {
            list[i] = nullptr;
            c->walkSlot_[walk] = Component::kNoSlot;
            ++walkHoles_[walk];
        }
    }
    CompactWalk(walk);
    CompactLive();
}

void Engine::RunDestroys() {
    // Callbacks may ask for more destroys, which the next round handles. After 8 rounds whatever
    // is left stays queued for the next call, so destroys that keep causing destroys cannot hang
    // the frame.
    for (int round = 0; round < 8; ++round) {
        if (pendingDestroyObjects_.empty() && pendingDestroyComponents_.empty()) {
            return;
        }
        auto objects = std::move(pendingDestroyObjects_);
        auto comps = std::move(pendingDestroyComponents_);
        // A moved-from vector has no guaranteed contents, so it is emptied before callbacks add to
        // it.
        pendingDestroyObjects_.clear();
        pendingDestroyComponents_.clear();

        for (auto& c : comps) {
            if (!c) {
                continue;
            }
            Component* raw = c.get();
            // The callbacks run while the object still owns the component; erasing it from the
            // list comes after.
            raw->RunDestroy();
            auto& list = raw->gameObject().components_;
            auto it =
                std::find_if(list.begin(), list.end(), [raw](auto& p) { return p.get() == raw; });
            if (it != list.end()) {
                list.erase(it);
            }
        }
        for (auto& o : objects) {
            if (!o) {
                continue;
            }
            // Every object in the batch gets its callbacks before the first one is taken out of
            // the tree, so they can still find each other.
            o->RunDestroy();
        }
        for (auto& o : objects) {
            // Checked again, as an object may have gone together with a parent removed earlier in
            // this loop.
            if (!o) {
                continue;
            }
            GameObject* go = o.get();
            if (Transform* parent = go->transform().parent()) {
                std::erase(parent->children_, &go->transform());
                auto& owned = parent->gameObject().ownedChildren_;
                auto it = std::find_if(owned.begin(), owned.end(),
                                       [go](auto& p) { return p.get() == go; });
                if (it != owned.end()) {
                    // Keeps the object alive until the list no longer holds it and the parent's
                    // components have been told; it is released at the end of this block.
                    auto doomed = std::move(*it);
                    owned.erase(it);
                    for (auto& c : parent->gameObject().components_) {
                        Guard("OnTransformChildrenChanged",
                              [&] { c->OnTransformChildrenChanged(); });
                    }
                }
            } else if (Scene* scene = go->scene()) {
                auto& roots = scene->roots_;
                auto it = std::find_if(roots.begin(), roots.end(),
                                       [go](auto& p) { return p.get() == go; });
                if (it != roots.end()) {
                    auto doomed = std::move(*it);
                    roots.erase(it);
                }
            }
        }
    }
}

void Engine::Step(double realDeltaSeconds) {
    if (shutDown_) {
        return;
    }
    float real = static_cast<float>(std::max(0.0, realDeltaSeconds));
    time_.unscaledDeltaTime = real;
    // The cap comes before the scale: 0.5 real seconds with a maximum of 0.1 and a scale of 2 give
    // 0.2. The unscaled clocks take the full 0.5.
    time_.deltaTime = std::min(real, time_.maximumDeltaTime) * time_.timeScale;
    time_.unscaledTime += real;
    time_.realtimeSinceStartup += real;
    time_.time += time_.deltaTime;
    time_.frameCount += 1;

    RunPosted();
    RunHooks(Phase::EarlyUpdate);

    // Fixed steps catch up with game time, at most a few per frame.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02, an accumulator of 0.05 gives two steps and carries 0.01 over to
    // the next frame.
    while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedTimeStep = true;
        // Starts run before each fixed walk, so a component enabled by the previous step has had
        // its Start.
        RunStarts();
        Walk(0, [](Component& c) { c.FixedUpdate(); });
        RunHooks(Phase::FixedUpdate);
        time_.inFixedTimeStep = false;
        ++steps;
    }
    if (steps == 8) {
        // At the limit the backlog is dropped; otherwise slow frames would pile up ever more steps
        // for the frames after them.
        fixedAccumulator_ = 0;
    }

    RunStarts();
    Walk(1, [](Component& c) { c.Update(); });
    RunHooks(Phase::Update);
    // A component first enabled during Update has not had its Start yet, so this walk passes over
    // it until the next frame.
    Walk(2, [](Component& c) { c.LateUpdate(); });
    RunHooks(Phase::LateUpdate);
    RunHooks(Phase::Render);
    RunHooks(Phase::EndOfFrame);
    // Destroys wait until the hooks are done, so objects doomed during this frame still exist
    // while it is rendered.
    RunDestroys();
    scenes_->ProcessPending();
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    // Stored before anyone is told, so a callback that sets the same state again returns at once.
    paused_ = paused;
    CallEachLive(live_, "OnApplicationPause",
                 [paused](Component& c) { c.OnApplicationPause(paused); });
    onApplicationPause.Raise(paused);
}

void Engine::SetApplicationFocused(bool focused) {
    if (focused_ == focused) {
        return;
    }
    focused_ = focused;
    CallEachLive(live_, "OnApplicationFocus",
                 [focused](Component& c) { c.OnApplicationFocus(focused); });
    onApplicationFocus.Raise(focused);
}

void Engine::Shutdown() {
    if (shutDown_) {
        return;
    }
    // Set first, so that a quit callback calling Shutdown or Step gets an immediate return.
    shutDown_ = true;
    CallEachLive(live_, "OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
    // Destroys asked for this frame run first, with their callbacks, then the scenes go.
    RunDestroys();
    scenes_->UnloadAll();
    // Unloading can queue destroys of its own, which no later frame would pick up.
    RunDestroys();
    std::lock_guard lock(postMutex_);
    posted_.clear();
}

void MainThread::Post(std::function<void()> action) {
    // Taken before the engine's postMutex_; code holding postMutex_ must not wait for this one, or
    // the two could deadlock.
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrent) {
        Log::Warn("MainThread", "no engine is running; a posted action was dropped");
        return;
    }
    gCurrent->Post(std::move(action));
}

bool MainThread::IsMainThread() {
    Engine* e = gCurrent;
    // With no engine running this is false on every thread.
    return e && std::this_thread::get_id() == e->mainThread_;
}

} // namespace engine
