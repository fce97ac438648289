#pragma once
// The running engine: frame time, the screen, scenes, the behaviours to call each frame, hooks
// for the modules (tasks, tweens, UI, physics) and the modules themselves. One Engine exists at
// a time; it is created by the app or a test and torn down with everything it holds.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/event/Event.h"

namespace engine {

class Component;
class GameObject;
class SceneManager;

struct EngineOptions {
    // Where the player's files live (prefs.db, cloud/, logs/) and where the shipped assets are.
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    int screenWidth = 720;
    int screenHeight = 1280;
    float fixedDeltaTime = 0.02f;
    uint64_t seed = 0; // 0: from the clock
};

// A module of the engine: made explicitly (AddModule) or, until the engine's modules are sealed,
// on first use (Module); destroyed with the engine in reverse order of making.
class EngineModule {
public:
    virtual ~EngineModule() = default;
};

class Engine {
public:
    // Where in a frame a hook runs. The order within a frame is the order of this list.
    enum class Phase {
        EarlyUpdate, // posted main-thread work, input
        FixedUpdate, // after the behaviours' FixedUpdate, once per fixed step
        Update,      // after the behaviours' Update: tasks, tweens
        LateUpdate,  // after the behaviours' LateUpdate: layout
        Render,      // drawing
        EndOfFrame,  // after drawing; then destroys and scene loads run
    };

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    Time& time() { return time_; }
    Screen& screen() { return screen_; }
    SceneManager& scenes() { return *scenes_; }
    // The engine's own random stream (visual effects); the game seeds its own streams.
    std::mt19937_64& random() { return random_; }
    uint64_t seed() const { return seed_; }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }
    const std::filesystem::path& assetsDir() const { return options_.assetsDir; }
    // The assets folder of the source tree, for tests and runs from the build folder.
    static std::filesystem::path SourceAssetsDir();

    // Runs one frame of the given real length in seconds.
    void Step(double realDeltaSeconds);

    [[nodiscard]] Subscription AddHook(Phase phase, std::function<void()> hook, int order = 0);

    // The engine's own modules (tasks, tweens, UI, platform services...) are made on first use
    // until SealModules. A program that makes its modules in a declared order seals them
    // afterwards (the game's run does); from then on asking for a module nobody made is a
    // programming error. Engine tests leave them unsealed and make them on first use.
    template <class T>
    requires std::is_base_of_v<EngineModule, T> T& Module() {
        if (T* found = FindModule<T>()) {
            return *found;
        }
        if (modulesSealed_) {
            throw std::logic_error(std::string("an engine module nobody made is asked for: ") +
                                   typeid(T).name());
        }
        return AddModule<T>();
    }
    void SealModules() { modulesSealed_ = true; }
    bool modulesSealed() const { return modulesSealed_; }
    // Makes a module now, with the engine and `args` handed to its constructor; it goes with the
    // engine, in reverse order of making. Making one twice is a programming error.
    template <class T, class... Args>
    requires std::is_base_of_v<EngineModule, T> T& AddModule(Args&&... args) {
        auto key = std::type_index(typeid(T));
        if (modules_.contains(key)) {
            throw std::logic_error(std::string("a module is made twice: ") + typeid(T).name());
        }
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *owned;
        modules_.emplace(key, ref);
        moduleOrder_.emplace_back(key, std::move(owned));
        return ref;
    }
    template <class T>
    T* FindModule() {
        auto it = modules_.find(std::type_index(typeid(T)));
        return it == modules_.end() ? nullptr : &static_cast<T&>(it->second.get());
    }

    // Application state as the platform reports it.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    bool applicationPaused() const { return paused_; }
    bool applicationFocused() const { return focused_; }
    Event<bool> onApplicationPause{"applicationPause"};
    Event<bool> onApplicationFocus{"applicationFocus"};

    // Quitting: the app ends its loop once asked; OnApplicationQuit runs in Shutdown.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every behaviour the application quits and unloads the scenes. Idempotent.
    void Shutdown();

    // Behaviour bookkeeping, used by Component.
    void RegisterLive(Component* c);
    void UnregisterLive(Component* c);
    // Drops the live list's empty slots, keeping each component's slot true.
    void CompactLive();
    void ScheduleStart(Component* c);
    void ScheduleDestroy(class GameObject* go);
    void ScheduleDestroy(Component* c);

    // Posted work; MainThread::Post lands here.
    void Post(std::function<void()> action);
    void RunPosted();

    // Runs a callback, logging and swallowing what it throws (one failing behaviour must not
    // stop the frame).
    static void Guard(const char* what, const std::function<void()>& f);

private:
    struct Hook {
        int order;
        uint64_t id;
        std::function<void()> fn;
    };
    void RunHooks(Phase phase);
    void RunStarts();
    void RunDestroys();
    // One of the per-frame walks (0 fixed update, 1 update, 2 late update) over the started
    // components that take part in it.
    void Walk(int walk, void (*call)(Component&));
    void CompactWalk(int walk);

    EngineOptions options_;
    Time time_;
    Screen screen_;
    uint64_t seed_;
    std::mt19937_64 random_;
    std::unique_ptr<SceneManager> scenes_;
    std::map<Phase, std::shared_ptr<std::vector<Hook>>> hooks_;
    uint64_t nextHookId_ = 1;
    std::vector<Component*> live_;
    size_t liveHoles_ = 0;
    // The live components each per-frame walk calls, in the order they went live.
    std::vector<Component*> walks_[3];
    size_t walkHoles_[3] = {0, 0, 0};
    std::vector<Component*> pendingStart_;
    // Handles, not pointers: a scene unload may delete a doomed object before its turn comes.
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::map<std::type_index, std::reference_wrapper<EngineModule>> modules_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> moduleOrder_;
    double fixedAccumulator_ = 0;
    bool paused_ = false;
    bool modulesSealed_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    std::thread::id mainThread_;
    friend class MainThread;
};

} // namespace engine
