/*
 * Scenes own their root objects, and SceneManager swaps the active scene while a persistent one
 * lives on beside it. LoadScene only notes a name; ProcessPending later makes the switch, so the
 * running scene is not torn down in the middle of the call that asked for it.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
    Clear();
}

// A snapshot of non-owning pointers, so the caller can loop over it while roots are added or
// removed.
std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) {
        out.push_back(r.get());
    }
    return out;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return r.get();
        }
        // Roots may share a name, so when the rest of the path is not found here the search moves
        // on to the next one.
        if (auto* t = r->transform().Find(path.substr(slash + 1))) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

void Scene::Clear() {
    // Callbacks may create objects meanwhile; keep going until the scene is empty.
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        // Weak handles, because one object's RunDestroy may change roots_ or destroy another root.
        std::vector<Ref<GameObject>> refs;
        for (auto& r : roots_) {
            refs.emplace_back(r.get());
        }
        for (auto& r : refs) {
            if (r) {
                r->RunDestroy();
            }
        }
        // Emptied before the objects die, so a destructor that adds a root does not touch the
        // vector being cleared.
        auto doomed = std::move(roots_);
        roots_.clear();
        doomed.clear();
    }
    // Whatever is still being created after eight rounds goes without RunDestroy, so the loop
    // always ends.
    roots_.clear();
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

void SceneManager::LoadScene(const std::string& name) {
    // A later request before the switch replaces this one.
    pending_ = name;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("SceneManager", "no scene named {}", name);
        return;
    }
    active_->Clear();
    active_ = std::make_unique<Scene>(name);
    // A copy, so the builder may register its own name again while it runs.
    Builder builder = it->second;
    Engine::Guard("scene builder", [&] { builder(*active_); });
    sceneLoaded.Raise(name);
}

void SceneManager::ProcessPending() {
    if (pending_.empty()) {
        return;
    }
    // Cleared first, so a LoadScene made during loading is kept for the next call.
    std::string name = std::exchange(pending_, {});
    LoadSceneNow(name);
}

void SceneManager::UnloadAll() {
    active_->Clear();
    persistent_->Clear();
}

} // namespace engine
